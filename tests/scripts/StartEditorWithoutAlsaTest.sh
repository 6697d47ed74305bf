#!/usr/bin/env bash
# scripts/start-editor.sh on a machine without ALSA (an aconnect that fails stands first on PATH):
# the simulated instrument and the editor start, the simulator attaches to the editor's socket,
# and once the editor is closed neither process is left.
#   StartEditorWithoutAlsaTest.sh SOURCE_FOLDER BUILD_FOLDER   (needs a display)
set -euo pipefail
source_folder="$1"
build_folder="$2"
if [ -z "${DISPLAY:-}" ]; then
    echo "needs a display"; exit 77
fi
work="$(mktemp -d)"
cleanup() {
    for pid in ${script_pid:-} ${editor_pid:-} ${simulator_pid:-}; do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/bin" "$work/home/Documents" "$work/run"
chmod 700 "$work/run"
printf '#!/bin/sh\necho "ALSA lib seq_hw.c: open /dev/snd/seq failed" >&2\nexit 1\n' >"$work/bin/aconnect"
chmod +x "$work/bin/aconnect"
export PATH="$work/bin:$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DOCUMENTS_DIR="$work/home/Documents"
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export VELMORA_LOOPBACK_SOCKET="$work/run/velmora/midi-loopback"

BUILD_FOLDER="$build_folder" "$source_folder/scripts/start-editor.sh" >"$work/out.log" 2>&1 &
script_pid=$!

# Both children appear: the simulator and the editor.
editor_pid="" simulator_pid=""
for _ in $(seq 1 100); do
    for child in $(pgrep -P "$script_pid" || true); do
        case "$(tr '\0' ' ' </proc/"$child"/cmdline 2>/dev/null)" in
            *brevandel-sim*) simulator_pid="$child" ;;
            *velmora/velmora*) editor_pid="$child" ;;
        esac
    done
    [ -n "$editor_pid" ] && [ -n "$simulator_pid" ] && break
    sleep 0.1
done
[ -n "$simulator_pid" ] || { cat "$work/out.log"; echo "FAIL: the simulator did not start"; exit 1; }
[ -n "$editor_pid" ] || { cat "$work/out.log"; echo "FAIL: the editor did not start"; exit 1; }

attached=0
for _ in $(seq 1 150); do
    if grep -q "brevandel-sim: attached" "$work/out.log"; then attached=1; break; fi
    sleep 0.1
done
[ "$attached" = 1 ] || { cat "$work/out.log"; echo "FAIL: the simulator did not attach"; exit 1; }
grep -q "No Varn Brevandel on ALSA's sequencer" "$work/out.log" || { cat "$work/out.log"; echo "FAIL: no ALSA was not taken for none"; exit 1; }

# Close the editor; the script then ends and takes the simulator with it.
kill -TERM "$editor_pid" 2>/dev/null || true
for _ in $(seq 1 30); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor_pid" 2>/dev/null && kill -KILL "$editor_pid" 2>/dev/null || true
for _ in $(seq 1 100); do kill -0 "$script_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$script_pid" 2>/dev/null; then cat "$work/out.log"; echo "FAIL: start-editor.sh did not end"; exit 1; fi
wait "$script_pid" || true
for pid in "$editor_pid" "$simulator_pid"; do
    if kill -0 "$pid" 2>/dev/null && [ "$(cat /proc/"$pid"/stat 2>/dev/null | awk '{print $3}')" != "Z" ]; then
        cat "$work/out.log"; echo "FAIL: process $pid is still there"; exit 1
    fi
done
echo "PASS"
