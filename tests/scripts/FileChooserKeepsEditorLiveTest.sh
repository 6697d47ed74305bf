#!/usr/bin/env bash
# The file chooser open over the editor, as a player opens it from the preset menu: while it is open, knobs
# turned on the instrument still show on the editor's screen, and the editor's close button does
# nothing (the window is the chooser's owner); once the chooser is cancelled the editor goes on
# and closes as usual. The chooser is a stand-in named zenity first on PATH, which stays open until
# the script lets it go. Copies of the window go to SCREENSHOT_FOLDER/file-chooser-*.png.
#   FileChooserKeepsEditorLiveTest.sh BUILD_FOLDER WINDOW_TOOL SCREENSHOT_FOLDER   (needs a display)
set -euo pipefail
build_folder="$(cd "$1" && pwd)"
tool="$2"
shots="$3"
if [ -z "${DISPLAY:-}" ]; then
    echo "needs a display"; exit 77
fi
for program in openbox xdotool; do
    command -v "$program" >/dev/null 2>&1 || { echo "needs $program"; exit 77; }
done
work="$(mktemp -d)"
cleanup() {
    exec 3>&- 2>/dev/null || true
    for pid in ${editor_pid:-} ${simulator_pid:-} ${wm_pid:-}; do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "--- editor output"; cat "$work/out.log"; echo "FAIL: $*"; exit 1; }

source "$(dirname "$0")/PrivateDesktop.sh"
make_private_home
mkdir -p "$work/bin" "$shots"
# The chooser: says it is open, then waits to be let go and chooses nothing.
cat >"$work/bin/zenity" <<CHOOSER
#!/bin/sh
touch "$work/chooser-open"
for i in \$(seq 1 600); do [ -e "$work/chooser-go" ] && exit 1; sleep 0.1; done
exit 1
CHOOSER
chmod +x "$work/bin/zenity"
mkfifo "$work/console.in"
touch "$work/console.log"
exec 3<>"$work/console.in"

export PATH="$work/bin:$PATH" VELMORA_LOOPBACK_SOCKET="$work/run/midi-loopback"
start_window_manager
"$build_folder/tools/brevandel-sim/brevandel-sim" --socket "$VELMORA_LOOPBACK_SOCKET" <"$work/console.in" >>"$work/console.log" 2>&1 &
simulator_pid=$!
"$build_folder/velmora/velmora" >"$work/out.log" 2>&1 &
editor_pid=$!

wait_for_window "$editor_pid"
read -r window_id _ _ _ _ <<<"$window"
for _ in $(seq 1 150); do
    grep -q "attached" "$work/console.log" && break
    sleep 0.1
done
sleep 2

# The preset menu (MENU in the top bar), then its "Load From File".
read -r _ window_x window_y _ _ <<<"$window"
xdotool mousemove $((window_x + 268)) $((window_y + 47)) click 1
sleep 1
xdotool mousemove $((window_x + 305)) $((window_y + 174)) click 1
for _ in $(seq 1 100); do [ -e "$work/chooser-open" ] && break; sleep 0.1; done
[ -e "$work/chooser-open" ] || fail "the preset menu's Load From File opened no file chooser"
sleep 1
"$tool" shot "$window_id" "$work/before.png" >/dev/null || fail "no copy of the window"
cp "$work/before.png" "$shots/file-chooser-open.png"

# The instrument's knobs move while the chooser is open: the screen follows.
changed=0
for value in 5000 0; do
    for id in 30 31 32 33 34 35 36 37 38 39 40; do
        echo "knob $id $value" >&3
    done
    for _ in $(seq 1 25); do
        sleep 0.1
        "$tool" shot "$window_id" "$work/after.png" >/dev/null || continue
        if ! cmp -s "$work/before.png" "$work/after.png"; then changed=1; break; fi
    done
    [ "$changed" = 1 ] && break
done
cp "$work/after.png" "$shots/file-chooser-knobs-moved.png" 2>/dev/null || true
[ "$changed" = 1 ] || fail "the knobs turned on the instrument did not show while the file chooser was open"

# The close button of the chooser's owner does nothing meanwhile.
"$tool" close "$window_id" || fail "the close request could not be sent"
sleep 1
kill -0 "$editor_pid" 2>/dev/null || fail "the editor closed under its open file chooser"

touch "$work/chooser-go"
sleep 1
"$tool" close "$window_id" || fail "the close request could not be sent"
for _ in $(seq 1 300); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor_pid" 2>/dev/null && fail "the editor did not end after its close button"
status=0
wait "$editor_pid" || status=$?
[ "$status" = 0 ] || fail "the editor ended with $status"
echo "PASS"
