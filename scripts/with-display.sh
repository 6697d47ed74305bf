#!/usr/bin/env bash
# Runs a command with an X display: the one given in DISPLAY, or a private Xvfb server started
# for the command and stopped after it. Tests of windows and the SDL clipboard need one.
#   scripts/with-display.sh [--private] COMMAND...
# --private always starts the private server, whatever DISPLAY names: tests then never draw on,
# read back from or take the focus of the desktop they were started from.
set -euo pipefail
private=0
if [ "${1:-}" = "--private" ]; then
    private=1
    shift
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    if [ "$private" = 1 ]; then
        echo "with-display.sh: Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
        exit 2
    fi
    exec "$@"
fi
if [ -n "${DISPLAY:-}" ] && [ "$private" = 0 ]; then
    exec "$@"
fi
# Xvfb picks a free display number itself and writes it once it accepts clients, so two suites
# started at once never share (or fight over) one server. Without -noreset the server starts over
# each time its last client leaves, and a test that connects meanwhile finds no display: between
# two tests of a suite that happens often.
number_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$number_file"' EXIT
number=""
for _ in $(seq 1 100); do
    number="$(tr -dc '0-9' <"$number_file")"
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$number" ]; then
    echo "with-display.sh: the private Xvfb server did not start" >&2
    exit 2
fi
export DISPLAY=":${number}"
status=0
"$@" || status=$?
exit "$status"
