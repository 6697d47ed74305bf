#!/usr/bin/env bash
# The editor started where no display answers (no DISPLAY at all, or one where no X server
# listens) ends (within 60 s: it ends at once, and a loaded machine only delays it) with a non-zero exit code and "no display: ..." on standard error,
# and it has not taken the single-instance lock, so a later start is not handed over to it. With
# a driver without display asked for by name (SDL_VIDEODRIVER=offscreen) it starts.
#   EditorWithoutDisplayTest.sh EDITOR_PROGRAM
set -euo pipefail
editor="$1"
work="$(mktemp -d)"
editor_pid=""
cleanup() {
    [ -n "$editor_pid" ] && kill -9 "$editor_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/home/Documents" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DOCUMENTS_DIR="$work/home/Documents"
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER VELMORA_LOOPBACK_SOCKET

# A display number no X server of this machine has.
free_display() {
    local number=90
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
        number=$((number + 1))
    done
    echo ":$number"
}

# Starts the editor with the given environment assignments and waits up to 60 s for its end.
# Prints the exit code, or "running" when it had not ended (it is then ended here: the function
# runs in a subshell of its own).
start_and_wait() {
    env "$@" "$editor" >"$work/out.log" 2>"$work/err.log" &
    local pid=$!
    local give_up=$((SECONDS + 60))
    while ((SECONDS < give_up)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            local status=0
            wait "$pid" || status=$?
            echo "$status"
            return
        fi
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    echo running
}

lock="$work/run/KXFrameworkVarnBrevandelEditorMainWindowClassPrevent.lock"
while read -r name assignment; do
    rm -f "$lock"
    status="$(start_and_wait -u DISPLAY ${assignment:+"$assignment"})"
    case "$status" in
        running) fail "$name: the editor still runs after 60 s" ;;
        0) fail "$name: the editor ended with exit code 0" ;;
    esac
    grep -q "^no display: " "$work/err.log" || { cat "$work/err.log"; fail "$name: no \"no display:\" line on standard error"; }
    [ ! -e "$lock" ] || fail "$name: the editor took the single-instance lock"
    echo "$name: exit $status, $(head -n 1 "$work/err.log")"
done <<EOF_CASES
no-DISPLAY
DISPLAY-where-no-server-listens DISPLAY=$(free_display)
EOF_CASES

# Asked for by name, the offscreen driver is a display: the editor starts and takes the lock.
rm -f "$lock"
env -u DISPLAY SDL_VIDEODRIVER=offscreen "$editor" >"$work/out.log" 2>"$work/err.log" &
editor_pid=$!
taken=0
give_up=$((SECONDS + 120))
while ((SECONDS < give_up)); do
    if [ -e "$lock" ] && ! flock -n "$lock" true; then taken=1; break; fi
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
done
[ "$taken" = 1 ] || { cat "$work/err.log"; fail "SDL_VIDEODRIVER=offscreen: the editor did not start"; }
grep -q "no display" "$work/err.log" && fail "SDL_VIDEODRIVER=offscreen: the editor said there is no display"
kill -TERM "$editor_pid" 2>/dev/null || true
for _ in $(seq 1 50); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$editor_pid" 2>/dev/null || true
editor_pid=""

[ "$failures" -eq 0 ] && echo PASS
exit $((failures > 0))
