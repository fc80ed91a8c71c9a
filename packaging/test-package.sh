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
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Maintainer|Depends):'
dpkg-deb -I "$deb" | grep -q '^ Depends:.*libqt6widgets6' || { echo "no computed Qt dependency"; exit 1; }
dpkg-deb -I "$deb" | grep -q '^ Depends:.*libfftw3-long3' || { echo "no computed FFTW dependency"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/dtf-approx usr/bin/dtf-batch usr/share/applications/dtf-approx.desktop \
         usr/share/icons/hicolor/scalable/apps/dtf-approx.svg usr/share/icons/hicolor/48x48/apps/dtf-approx.png \
         usr/share/man/man1/dtf-batch.1; do
    [ -e "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/dtf-approx.desktop"
grep -q '^Exec=dtf-approx$' "$root/usr/share/applications/dtf-approx.desktop"

"$root/usr/bin/dtf-batch" --help | grep -q -- '--export-lumenar'
out=$(env -u DISPLAY QT_QPA_PLATFORM= "$root/usr/bin/dtf-batch")
echo "$out" | grep -q '=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===' || { echo "the installed dtf-batch gave no log"; exit 1; }
echo "installed programs run: ok"
