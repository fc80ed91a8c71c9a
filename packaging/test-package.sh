#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a fresh folder and runs the
# installed programs from there; checks the desktop entry.
#   test-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
src="$2"
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb | head -1)
echo "package: $(basename "$deb")"
info=$(dpkg-deb -I "$deb")
echo "$info" | grep -E '^ (Package|Version|Maintainer|Depends):'
echo "$info" | grep -q '^ Depends:.*libqt6widgets6' || { echo "no computed Qt dependency"; exit 1; }
echo "$info" | grep -q '^ Depends:.*libqt6svg6' || { echo "no computed Qt SVG dependency"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/dtf-approx usr/bin/dtf-batch usr/share/applications/dtf-approx.desktop \
         usr/share/icons/hicolor/scalable/apps/dtf-approx.svg usr/share/icons/hicolor/48x48/apps/dtf-approx.png \
         usr/share/man/man1/dtf-batch.1; do
    [ -e "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
# The installed icon is the window's drawing, and its 48-pixel picture is 48 x 48.
cmp "$src/app/glyphs/dtf-approx.svg" "$root/usr/share/icons/hicolor/scalable/apps/dtf-approx.svg" ||
    { echo "the installed icon is not the window's drawing"; exit 1; }
file "$root/usr/share/icons/hicolor/48x48/apps/dtf-approx.png" | grep -q 'PNG image data, 48 x 48' ||
    { echo "the 48-pixel icon is not a 48 x 48 PNG"; exit 1; }
desktop-file-validate "$root/usr/share/applications/dtf-approx.desktop"
grep -q '^Exec=dtf-approx$' "$root/usr/share/applications/dtf-approx.desktop"

"$root/usr/bin/dtf-batch" --help | grep -q -- '--export-lumenar'
out=$(env -u DISPLAY QT_QPA_PLATFORM= "$root/usr/bin/dtf-batch")
echo "$out" | grep -q '=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===' || { echo "the installed dtf-batch gave no log"; exit 1; }
echo "installed programs run: ok"
