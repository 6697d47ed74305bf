#!/usr/bin/env bash
# The editor's Debian package as apt would take it, read with dpkg-deb: its name, a version equal
# to the program's own (the version values of CMakeLists.txt), a maintainer and a description, the
# libraries dpkg-shlibdeps found together with the fonts and the file chooser the editor needs, and
# in it the program on the PATH, the menu entry that starts it, the icon the entry names at every
# size of the icon theme, the AppStream metadata, the manual page, the copyright file and the
# changelog; lintian finds nothing to say. No maintainer script: everything it puts on the machine
# is a file of the package, so removing the package takes it all away again.
#   PackageContentsTest.sh SOURCE_FOLDER PACKAGE_FILE
set -euo pipefail
source_folder="$(cd "$1" && pwd)"
package="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -f "$package" ] || { echo "FAIL: no package at $package"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

field() { dpkg-deb --field "$package" "$1"; }
version="$(sed -n 's/^set(VELMORA_PRODUCT_VERSION *"\([^"]*\)").*/\1/p' "$source_folder/CMakeLists.txt")"
[ -n "$version" ] || fail "no program version in CMakeLists.txt"

dpkg-deb --info "$package" >"$work/info" || fail "dpkg-deb cannot read the package"
cat "$work/info"
[ "$(field Package)" = velmora ] || fail "the package is named '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package's version $(field Version) is not the program's $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the architecture is '$(field Architecture)'"
grep -qE '^[^<]+ <[^@>]+@[^>]+>$' <<<"$(field Maintainer)" || fail "the maintainer '$(field Maintainer)' is no name and address"
description="$(field Description)"
[ "$(wc -l <<<"$description")" -ge 2 ] || fail "the description has no text below its summary"
grep -q Brevandel <<<"$description" || fail "the description does not name the instrument"
long_lines="$(awk 'length > 80' <<<"$description")"
[ -z "$long_lines" ] || fail "description lines over 80 characters: $long_lines"
# Only the control file and the checksums: no script that runs at installing or removing.
scripts="$(grep -E '^ +[0-9]+ bytes, +[0-9]+ lines' "$work/info" | awk '{print $5}' | grep -vxE 'control|md5sums' || true)"
[ -z "$scripts" ] || fail "the package carries maintainer scripts: $scripts"

# Each dependency as a set of alternatives, versions dropped.
field Depends | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/ +/ /g; s/^ //; s/ $//' >"$work/depends"
for needed in libc6 libstdc++6 libsdl2-2.0-0 libcairo2 librtmidi6 libfreetype6 libfontconfig1 libpng16-16 \
              libexpat1 libminizip1 libx11-6 libopengl0 "libglu1-mesa | libglu1" libgl1 \
              fonts-dejavu-core fonts-dejavu-extra "zenity | kdialog" xdg-utils; do
    grep -qxF "$needed" "$work/depends" || fail "the package does not depend on $needed"
done

dpkg-deb --contents "$package" >"$work/contents"
cat "$work/contents"
entry() { awk -v path="$1" '$6 == path {print $1}' "$work/contents"; }
[ "$(entry ./usr/bin/velmora)" = "-rwxr-xr-x" ] || fail "no program ./usr/bin/velmora with mode 755"
icon_sides=(16 32 48 64 128 256)
metainfo=./usr/share/metainfo/example.varn.velmora.metainfo.xml
for file in ./usr/share/applications/velmora.desktop "$metainfo" ./usr/share/man/man1/velmora.1.gz \
            ./usr/share/doc/velmora/copyright ./usr/share/doc/velmora/changelog.gz; do
    [ "$(entry "$file")" = "-rw-r--r--" ] || fail "no file $file with mode 644"
done
for side in "${icon_sides[@]}"; do
    [ "$(entry "./usr/share/icons/hicolor/${side}x${side}/apps/velmora.png")" = "-rw-r--r--" ] ||
        fail "no ${side}x${side} icon with mode 644"
done
outside="$(awk '{print $6}' "$work/contents" | grep -vE '^\./(usr/?)?($|bin/|share/)' || true)"
[ -z "$outside" ] || fail "files outside /usr/bin and /usr/share: $outside"

dpkg-deb -x "$package" "$work/root"
desktop="$work/root/usr/share/applications/velmora.desktop"
for line in "Type=Application" "Name=Velmora" "Exec=velmora" "Icon=velmora" "Terminal=false"; do
    grep -qxF "$line" "$desktop" || fail "the menu entry has no line $line"
done
grep -qE '^Categories=.*Audio;' "$desktop" || fail "the menu entry names no Audio category"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the menu entry"
fi
for side in "${icon_sides[@]}"; do
    file "$work/root/usr/share/icons/hicolor/${side}x${side}/apps/velmora.png" | grep -q "PNG image data, $side x $side" ||
        fail "the ${side}x${side} icon is no $side x $side PNG"
done
cmp -s "$work/root/usr/share/icons/hicolor/16x16/apps/velmora.png" "$work/root/usr/share/icons/hicolor/256x256/apps/velmora.png" &&
    fail "the icons are one file"
# The manual page says what the program does, where it keeps things and what it reads from the
# environment.
manual="$(zcat "$work/root/usr/share/man/man1/velmora.1.gz")"
for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT; do
    grep -qx "\.SH $section" <<<"$manual" || fail "the manual page has no $section section"
done
for variable in DISPLAY XDG_DOCUMENTS_DIR XDG_CONFIG_HOME XDG_RUNTIME_DIR VELMORA_LOOPBACK_SOCKET; do
    grep -q "$variable" <<<"$manual" || fail "the manual page does not name $variable"
done
zcat "$work/root/usr/share/doc/velmora/changelog.gz" | head -1 | grep -q "^velmora ($version) " ||
    fail "the changelog does not begin with this version"
grep -q '^License: bitstream-vera' "$work/root/usr/share/doc/velmora/copyright" ||
    fail "the copyright file does not carry the licence of the fonts in the user guide"
appstreamcli validate --no-net --explain "$work/root/${metainfo#./}" || fail "appstreamcli refuses the metadata"
grep -q '<launchable type="desktop-id">velmora.desktop</launchable>' "$work/root/${metainfo#./}" ||
    fail "the metadata does not name the menu entry"
# lintian leaves a cache file of its own (mldbm-elf-*) in the temporary folder: given the test's
# own, it goes with the rest of it.
lintian_output="$(TMPDIR="$work" lintian "$package" 2>&1 | grep -v '^running with root' || true)"
[ -z "$lintian_output" ] || fail "lintian: $lintian_output"
file "$work/root/usr/bin/velmora" | grep -q 'ELF 64-bit.*, stripped' || fail "the program is not a stripped ELF file"

echo "package: $(stat -c %s "$package") bytes, program $(stat -c %s "$work/root/usr/bin/velmora") bytes"
[ "$failures" -eq 0 ] && echo PASS
exit $((failures > 0))
