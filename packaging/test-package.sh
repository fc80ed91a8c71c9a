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
# Each check below reads a captured output: under pipefail, a "grep -q" that stops reading
# at its first match would make the writer die of SIGPIPE and the check fail at random.
debs=("$work"/out/*.deb)
deb="${debs[0]}"
[ -e "$deb" ] || { echo "cpack made no package"; cat "$work/cpack.log"; exit 1; }
echo "package: $(basename "$deb")"
info=$(dpkg-deb -I "$deb")
grep -E '^ (Package|Version|Maintainer|Depends):' <<<"$info"
grep -q '^ Depends:.*libqt6widgets6' <<<"$info" || { echo "no computed Qt dependency"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/dtf-approx usr/bin/dtf-batch usr/share/applications/dtf-approx.desktop \
         usr/share/icons/hicolor/scalable/apps/dtf-approx.svg usr/share/icons/hicolor/48x48/apps/dtf-approx.png \
         usr/share/man/man1/dtf-batch.1; do
    [ -e "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/dtf-approx.desktop"
grep -q '^Exec=dtf-approx$' "$root/usr/share/applications/dtf-approx.desktop"

help=$("$root/usr/bin/dtf-batch" --help)
grep -q -- '--export-lumenar' <<<"$help" || { echo "the installed dtf-batch --help has no --export-lumenar"; exit 1; }
out=$(env -u DISPLAY QT_QPA_PLATFORM= "$root/usr/bin/dtf-batch")
grep -q '=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===' <<<"$out" || { echo "the installed dtf-batch gave no log"; exit 1; }
echo "installed programs run: ok"
