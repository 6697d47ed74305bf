#!/usr/bin/env bash
# The installer launcher as shipped, carrying the editor's real Debian package, run by a player
# whose home has a blank in its name. Its runner table gives the package to a private unpacker in
# place of the system's package tool: a program that notes when it started and what it was given,
# then unpacks the package (dpkg-deb -x) into a folder of the test. The check: the launcher ends
# with 0 and prints nothing, it started the unpacker once with exactly the package it wrote (one
# argument, blanks and all), the package is byte for byte the one built and is gone once the
# install has ended (with the folders made for it); then the unpacked
# editor runs whole (EditorRunsWholeTest.sh: its window, the simulated instrument, its close).
#   LauncherInstallsPackageTest.sh SOURCE_FOLDER BUILD_FOLDER LAUNCHER PACKAGE WINDOW_TOOL SCREENSHOT_FOLDER
set -euo pipefail
source_folder="$(cd "$1" && pwd)"
build_folder="$(cd "$2" && pwd)"
launcher="$3"
package="$4"
tool="$5"
shots="$6"
if [ -z "${DISPLAY:-}" ]; then
    echo "needs a display"; exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "--- launcher output"; cat "$work/launcher.out" 2>/dev/null || true; echo "FAIL: $*"; exit 1; }

home="$work/home of player"
root="$work/installed root"
mkdir -p "$home/.config/stelvane" "$home/tmp" "$work/bin"
cat >"$work/bin/unpack" <<'UNPACK'
#!/bin/sh
date +%s%N >"$UNPACK_LOG"
for argument in "$@"; do printf '%s\n' "$argument" >>"$UNPACK_LOG"; done
[ "$#" = 2 ] || exit 2
cp "$1" "$UNPACK_LOG.deb"
exec dpkg-deb -x "$1" "$2"
UNPACK
chmod +x "$work/bin/unpack"
printf 'msiexec = "%s" <package> "%s"\n' "$work/bin/unpack" "$root" >"$home/.config/stelvane/runner.conf"

export UNPACK_LOG="$work/unpack.log"
started="$(date +%s%N)"
status=0
env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" TMPDIR="$home/tmp" \
    "$launcher" >"$work/launcher.out" 2>&1 || status=$?
ended="$(date +%s%N)"
[ "$status" = 0 ] || fail "the launcher ended with $status"
file "$launcher" | grep -q ', stripped' || fail "the shipped launcher is not stripped"
[ -f "$launcher.debug" ] || fail "the launcher's debug file is not beside it"
[ ! -s "$work/launcher.out" ] || fail "the launcher reported a failure"
[ -f "$UNPACK_LOG" ] || fail "the launcher did not start the runner"

extracted="$home/.local/share/Corvane/Installers/VarnBrevandelZirazoEditor/CorvaneInstaller.deb"
mapfile -t logged <"$UNPACK_LOG"
[ "${#logged[@]}" = 3 ] || fail "the runner got $((${#logged[@]} - 1)) arguments: ${logged[*]:1}"
[ "${logged[1]}" = "$extracted" ] || fail "the runner got '${logged[1]}', not the package $extracted"
[ "${logged[2]}" = "$root" ] || fail "the runner got '${logged[2]}' for its folder"
cmp -s "$package" "$UNPACK_LOG.deb" || fail "the package written is not the one built"
[ ! -e "$extracted" ] || fail "the launcher left the package $extracted"
[ ! -e "$home/.local/share/Corvane" ] || fail "the launcher left the folders it made for the package"
[ -z "$(ls -A "$home/tmp")" ] || fail "the launcher left its temporary folder"
installed="$root/usr/bin/velmora"
[ -x "$installed" ] || fail "the package put no program at /usr/bin/velmora"

echo "package: $(stat -c %s "$package") bytes; launcher: $(stat -c %s "$launcher") bytes"
echo "launcher start to runner start: $(( (logged[0] - started) / 1000000 )) ms; whole run: $(( (ended - started) / 1000000 )) ms"

EDITOR_PROGRAM="$installed" bash "$source_folder/tests/scripts/EditorRunsWholeTest.sh" \
    "$source_folder" "$build_folder" "$tool" "$shots" || fail "the installed editor did not run whole"
