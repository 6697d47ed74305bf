#!/usr/bin/env bash
# Starts the built editor (build/velmora/velmora) on the display, serving the loopback MIDI socket
# named by VELMORA_LOOPBACK_SOCKET (a private default when unset). When ALSA's sequencer lists no
# "Varn Brevandel" client (no ALSA counts as none), the simulated instrument is started in the
# background and attaches to that socket; it is stopped when the editor ends. The editor's exit code
# is this script's.
#   scripts/start-editor.sh [editor arguments...]
# BUILD_FOLDER (default build) names the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_FOLDER:-build}"
editor="$build/velmora/velmora"
simulator="$build/tools/brevandel-sim/brevandel-sim"
if [ ! -x "$editor" ]; then
    echo "start-editor.sh: $editor is not built (./run.sh builds it)" >&2
    exit 2
fi

if [ -z "${VELMORA_LOOPBACK_SOCKET:-}" ]; then
    if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
        VELMORA_LOOPBACK_SOCKET="$XDG_RUNTIME_DIR/velmora/midi-loopback"
    else
        VELMORA_LOOPBACK_SOCKET="/tmp/velmora-$(id -u)/midi-loopback"
    fi
fi
export VELMORA_LOOPBACK_SOCKET

instrument_on_alsa() {
    command -v aconnect >/dev/null 2>&1 || return 1
    local clients
    clients="$(aconnect -l 2>/dev/null)" || return 1
    grep -q "Varn Brevandel" <<<"$clients"
}

simulator_pid=""
stop_simulator() {
    if [ -n "$simulator_pid" ] && kill -0 "$simulator_pid" 2>/dev/null; then
        kill "$simulator_pid" 2>/dev/null || true
    fi
    if [ -n "$simulator_pid" ]; then
        wait "$simulator_pid" 2>/dev/null || true
    fi
    simulator_pid=""
}
trap stop_simulator EXIT
trap 'exit 130' INT TERM

if instrument_on_alsa; then
    echo "A Varn Brevandel is on ALSA's sequencer: the editor talks to it."
else
    echo "No Varn Brevandel on ALSA's sequencer: the simulated instrument attaches at $VELMORA_LOOPBACK_SOCKET."
    "$simulator" --exit-with-editor --socket "$VELMORA_LOOPBACK_SOCKET" &
    simulator_pid=$!
fi

status=0
"$editor" "$@" || status=$?
stop_simulator
exit "$status"
