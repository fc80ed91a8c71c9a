#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build tree, unpacks it into a fresh folder and runs the
# installed programs from there; checks the desktop entry, the coefficient file type, the
# documentation, the AppStream metainfo (appstreamcli validate, when it is installed), and
# runs lintian when it is installed (any error or warning fails).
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
grep -q '^ Depends:.*libqt6svg6' <<<"$info" || { echo "no computed Qt SVG dependency"; exit 1; }
grep -q '^ Depends:.*libfftw3-long3' <<<"$info" || { echo "no computed FFTW dependency"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/dtf-approx usr/bin/dtf-batch usr/share/applications/dtf-approx.desktop \
         usr/share/icons/hicolor/scalable/apps/dtf-approx.svg usr/share/icons/hicolor/48x48/apps/dtf-approx.png \
         usr/share/man/man1/dtf-batch.1.gz usr/share/man/man1/dtf-approx.1.gz \
         usr/share/mime/packages/dtf-approx.xml usr/share/metainfo/dtf-approx.metainfo.xml \
         usr/share/doc/dtf-approx/copyright \
         usr/share/doc/dtf-approx/changelog.gz; do
    [ -e "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
# The installed icon is the window's drawing, and its 48-pixel picture is 48 x 48.
cmp "$src/app/glyphs/dtf-approx.svg" "$root/usr/share/icons/hicolor/scalable/apps/dtf-approx.svg" ||
    { echo "the installed icon is not the window's drawing"; exit 1; }
icon=$(file "$root/usr/share/icons/hicolor/48x48/apps/dtf-approx.png")
grep -q 'PNG image data, 48 x 48' <<<"$icon" || { echo "the 48-pixel icon is not a 48 x 48 PNG"; exit 1; }
# Not even a hint (more than one main category, say, shows the entry twice in menus).
validated=$(desktop-file-validate "$root/usr/share/applications/dtf-approx.desktop" 2>&1) &&
    [ -z "$validated" ] || { echo "desktop-file-validate: ${validated:-failed}"; exit 1; }
desktop=$(cat "$root/usr/share/applications/dtf-approx.desktop")
[[ $'\n'"$desktop"$'\n' == *$'\n'"Exec=dtf-approx %f"$'\n'* ]] || { echo "desktop entry: no Exec=dtf-approx %f"; exit 1; }
[[ $'\n'"$desktop"$'\n' == *$'\n'"MimeType=application/x-dtf-coefficients;application/x-dtf-session;"$'\n'* ]] ||
    { echo "desktop entry: no MimeType for the coefficient files"; exit 1; }

# The coefficient file type: *.lbx is application/x-dtf-coefficients once the shared MIME
# database is built from the installed XML.
mime_xml="$root/usr/share/mime/packages/dtf-approx.xml"
if command -v xmllint >/dev/null; then
    xmllint --noout "$mime_xml" || { echo "the MIME type XML is not well formed"; exit 1; }
fi
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$mime_xml" "$work/mime/packages/"
    update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log"; exit 1; }
    globs=$(cat "$work/mime/globs2")
    [[ $'\n'"$globs"$'\n' == *":application/x-dtf-coefficients:*.lbx"$'\n'* ]] ||
        { echo "the MIME database has no *.lbx glob"; exit 1; }
    [[ $'\n'"$globs"$'\n' == *":application/x-dtf-session:*.dtfs"$'\n'* ]] ||
        { echo "the MIME database has no *.dtfs glob"; exit 1; }
    echo "MIME types application/x-dtf-coefficients and application/x-dtf-session: ok"
else
    echo "skipped: the MIME database check (update-mime-database is missing)"
fi

# The AppStream metainfo: valid, launching the installed desktop entry, providing the type of
# the coefficient files, with the release of the package's version. (Addresses cannot be
# fetched here: --no-net.)
metainfo="$root/usr/share/metainfo/dtf-approx.metainfo.xml"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || { echo "appstreamcli validate failed on the metainfo"; exit 1; }
else
    echo "skipped: appstreamcli validate (appstreamcli is missing)"
fi
meta=$(cat "$metainfo")
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' <<<"$meta")
[ -n "$launchable" ] && [ -e "$root/usr/share/applications/$launchable" ] ||
    { echo "metainfo: the launchable '$launchable' is not an installed desktop entry"; exit 1; }
[[ $meta == *"<mediatype>application/x-dtf-coefficients</mediatype>"* ]] ||
    { echo "metainfo: no mediatype of the coefficient files"; exit 1; }
version=$(sed -n 's/^ Version: //p' <<<"$info")
[[ $meta == *"<release version=\"$version\" "* ]] || { echo "metainfo: no release $version"; exit 1; }
# No address of a placeholder host; the screenshots, when the build names a web address,
# are the README's pictures.
[[ $meta != *"example.org"* && $meta != *"example.com"* && $meta != *"example.net"* ]] ||
    { echo "metainfo: an address of a placeholder host"; exit 1; }
shots=$(sed -n 's|.*<image type="source"[^>]*>[^<]*/docs/\([^<]*\)</image>.*|\1|p' <<<"$meta")
if [[ $meta == *"<screenshot"* ]]; then
    [ -n "$shots" ] || { echo "metainfo: no screenshot of docs/"; exit 1; }
    while read -r shot; do
        [ -e "$src/docs/$shot" ] || { echo "metainfo: the screenshot $shot is not in docs/"; exit 1; }
    done <<<"$shots"
fi
echo "AppStream metainfo: ok"

# The manual pages read back as pages.
for page in dtf-approx dtf-batch; do
    text=$(gzip -dc "$root/usr/share/man/man1/$page.1.gz")
    [[ $text == .TH* || $text == *$'\n'.TH* ]] || { echo "man page $page: no .TH header"; exit 1; }
done

# Debian's own checker: nothing to report.
if command -v lintian >/dev/null; then
    report=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
    tags=$(printf '%s\n' "$report" | sed -n '/^[EW]: /p')
    if [ -n "$tags" ]; then
        printf 'lintian:\n%s\n' "$tags"
        exit 1
    fi
    echo "lintian: no errors or warnings"
else
    echo "skipped: lintian is not installed"
fi

help=$("$root/usr/bin/dtf-batch" --help)
grep -q -- '--export-lumenar' <<<"$help" || { echo "the installed dtf-batch --help has no --export-lumenar"; exit 1; }
out=$(env -u DISPLAY QT_QPA_PLATFORM= "$root/usr/bin/dtf-batch")
grep -q '=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===' <<<"$out" || { echo "the installed dtf-batch gave no log"; exit 1; }
echo "installed programs run: ok"
