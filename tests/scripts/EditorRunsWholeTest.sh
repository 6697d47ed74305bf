#!/usr/bin/env bash
# The built editor as a user starts it, on a machine without ALSA (a failing aconnect stands first
# on PATH): scripts/start-editor.sh, or ./run.sh with LAUNCH=run.sh, starts the editor and the
# simulated instrument on the loopback socket. The check: the editor's window is 1280x800 and shows
# its main control (many colours, not one plain panel), the instrument answered its identity and
# data requests, once, and got none of its values back, the folders and user guide are made; then
# the window's close button (the window manager's close request) ends the editor with exit code 0,
# its settings written, the socket gone, and neither process left. A copy of the window goes to
# SCREENSHOT_FOLDER/main-window.png. EDITOR_PROGRAM names another editor program to start in place
# of the built one (an installed copy).
#   EditorRunsWholeTest.sh SOURCE_FOLDER BUILD_FOLDER WINDOW_TOOL SCREENSHOT_FOLDER   (needs a display)
set -euo pipefail
source_folder="$(cd "$1" && pwd)"
build_folder="$(cd "$2" && pwd)"
tool="$3"
shots="$4"
launch="${LAUNCH:-start-editor.sh}"
if [ -z "${DISPLAY:-}" ]; then
    echo "needs a display"; exit 77
fi
work="$(mktemp -d)"
cleanup() {
    exec 3>&- 2>/dev/null || true
    for pid in ${editor_pid:-} ${simulator_pid:-} ${script_pid:-}; do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "--- start-up output"; cat "$work/out.log"; echo "--- instrument console"; cat "$work/console.log" 2>/dev/null || true; echo "FAIL: $*"; exit 1; }

mkdir -p "$work/bin" "$work/home/Documents" "$work/run" "$work/build/velmora" "$work/build/tools/brevandel-sim"
chmod 700 "$work/run"
printf '#!/bin/sh\necho "ALSA lib seq_hw.c: open /dev/snd/seq failed" >&2\nexit 1\n' >"$work/bin/aconnect"
chmod +x "$work/bin/aconnect"
# The build the launcher runs: the real editor, and the real instrument with its console on a pipe
# this script writes to.
ln -s "${EDITOR_PROGRAM:-$build_folder/velmora/velmora}" "$work/build/velmora/velmora"
mkfifo "$work/console.in"
touch "$work/console.log"
cat >"$work/build/tools/brevandel-sim/brevandel-sim" <<WRAP
#!/bin/sh
exec "$build_folder/tools/brevandel-sim/brevandel-sim" "\$@" <"$work/console.in" >>"$work/console.log"
WRAP
chmod +x "$work/build/tools/brevandel-sim/brevandel-sim"
exec 3<>"$work/console.in"

export PATH="$work/bin:$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DOCUMENTS_DIR="$work/home/Documents"
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export VELMORA_LOOPBACK_SOCKET="$work/run/velmora/midi-loopback"
export BUILD_FOLDER="$work/build"

case "$launch" in
    run.sh) "$source_folder/run.sh" >"$work/out.log" 2>&1 & ;;
    *) "$source_folder/scripts/start-editor.sh" >"$work/out.log" 2>&1 & ;;
esac
script_pid=$!

editor_pid="" simulator_pid=""
for _ in $(seq 1 1200); do
    for child in $(pgrep -P "$script_pid" || true); do
        case "$(tr '\0' ' ' </proc/"$child"/cmdline 2>/dev/null)" in
            *brevandel-sim*) simulator_pid="$child" ;;
            *velmora/velmora*) editor_pid="$child" ;;
        esac
    done
    [ -n "$editor_pid" ] && [ -n "$simulator_pid" ] && break
    kill -0 "$script_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$simulator_pid" ] || fail "the simulator did not start"
[ -n "$editor_pid" ] || fail "the editor did not start"
grep -q "No Varn Brevandel on ALSA's sequencer" "$work/out.log" || fail "no ALSA was not taken for none"

window=""
for _ in $(seq 1 300); do
    window="$("$tool" find "$editor_pid" 2>/dev/null || true)"
    [ -n "$window" ] && break
    kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended before its window showed"
    sleep 0.1
done
[ -n "$window" ] || fail "no window of the editor"
read -r window_id _ _ width height <<<"$window"
[ "$width" = 1280 ] && [ "$height" = 800 ] || fail "the window is ${width}x${height}, not 1280x800"

for _ in $(seq 1 150); do
    grep -q "brevandel-sim: attached" "$work/out.log" && break
    sleep 0.1
done
grep -q "brevandel-sim: attached" "$work/out.log" || fail "the simulator did not attach"

# The instrument's own counters: asked who it is, asked for data, answered.
counters=""
for _ in $(seq 1 100); do
    echo status >&3
    sleep 0.2
    counters="$(grep '^firmware' "$work/console.log" | tail -1)"
    identity="$(sed -n 's/.*identity \([0-9]*\),.*/\1/p' <<<"$counters")"
    requests="$(sed -n 's/.*requests \([0-9]*\),.*/\1/p' <<<"$counters")"
    sent="$(sed -n 's/.*sent \([0-9]*\),.*/\1/p' <<<"$counters")"
    [ "${identity:-0}" -ge 1 ] && [ "${requests:-0}" -ge 1 ] && [ "${sent:-0}" -ge 2 ] && break
done
[ "${identity:-0}" -ge 1 ] || fail "the editor never asked the instrument who it is ($counters)"
[ "${requests:-0}" -ge 1 ] && [ "${sent:-0}" -ge 2 ] || fail "the editor and the instrument did not talk ($counters)"
echo "instrument: $counters"

# The screen follows the instrument's answers within a few frames; a loaded machine may take some
# seconds to draw the first one, so the window is copied until its main control shows.
mkdir -p "$shots"
colours=0
for _ in $(seq 1 100); do
    shot="$("$tool" shot "$window_id" "$shots/main-window.png")" || fail "no copy of the window"
    colours="${shot#colours }"
    [ "$colours" -ge 64 ] && break
    sleep 0.2
done
echo "window: ${width}x${height}, $colours colours"
[ "$colours" -ge 64 ] || fail "the window shows $colours colours: no main control drawn"

# By now the port lists have come and gone: the editor connected once (one identity request, the
# current preset and the global settings asked for once) and sent none of the received values back.
echo status >&3
sleep 0.3
counters="$(grep '^firmware' "$work/console.log" | tail -1)"
echo "instrument after start: $counters"
identity="$(sed -n 's/.*identity \([0-9]*\),.*/\1/p' <<<"$counters")"
requests="$(sed -n 's/.*requests \([0-9]*\),.*/\1/p' <<<"$counters")"
changes="$(sed -n 's/.*changes \([0-9]*\),.*/\1/p' <<<"$counters")"
[ "$identity" = 1 ] && [ "$requests" = 2 ] || fail "the editor connected more than once ($counters)"
[ "$changes" = 0 ] || fail "the editor sent $changes received values back ($counters)"

documents="$HOME/Documents/Varn/Velmora"
for made in "$documents/Zirazos" "$documents/User Guide/Brevandel Zirazo Editor Manual - v1.0.pdf" \
            "$documents/ZirazoLibrary.xml" "$documents/PacksLibrary.xml"; do
    [ -e "$made" ] || fail "$made is missing"
done

"$tool" close "$window_id" || fail "the close request could not be sent"
for _ in $(seq 1 300); do kill -0 "$script_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$script_pid" 2>/dev/null && fail "the editor did not end after its close button"
status=0
wait "$script_pid" || status=$?
[ "$status" = 0 ] || fail "the editor ended with $status"
for pid in "$editor_pid" "$simulator_pid"; do
    if kill -0 "$pid" 2>/dev/null && [ "$(awk '{print $3}' /proc/"$pid"/stat 2>/dev/null)" != "Z" ]; then
        fail "process $pid is still there"
    fi
done
[ -e "$HOME/.config/Varn/Velmora/UserSettings.ini" ] || fail "the user settings were not written"
[ ! -e "$VELMORA_LOOPBACK_SOCKET" ] || fail "the socket was left behind"
echo "PASS"
