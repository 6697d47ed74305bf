#!/usr/bin/env bash
# Runs a command with an X display: the one given in DISPLAY, or a private Xvfb server started
# for the command and stopped after it. Tests of windows and the SDL clipboard need one.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null 2>&1; then
    exec "$@"
fi
for number in $(seq 90 140); do
    if [ ! -e "/tmp/.X${number}-lock" ] && [ ! -e "/tmp/.X11-unix/X${number}" ]; then
        break
    fi
done
Xvfb ":${number}" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X${number}" ] && break
    sleep 0.1
done
export DISPLAY=":${number}"
status=0
"$@" || status=$?
exit "$status"
