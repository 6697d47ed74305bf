#!/usr/bin/env bash
# The editor started on a Wayland desktop without X (a headless weston, WAYLAND_DISPLAY set,
# DISPLAY not) never runs unseen: it says "no display: ..." naming the Wayland display, ends with
# a non-zero exit code before it takes the single-instance lock, and a second start does the same
# instead of handing over to a first one.
#   EditorOnWaylandTest.sh EDITOR_PROGRAM
set -euo pipefail
editor="$1"
work="$(mktemp -d)"
weston_pid=""
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/home/Documents" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DOCUMENTS_DIR="$work/home/Documents"
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER VELMORA_LOOPBACK_SOCKET

weston --backend=headless-backend.so --socket=velmora-wayland --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
give_up=$((SECONDS + 60))
until [ -S "$work/run/velmora-wayland" ]; do
    kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }
    ((SECONDS < give_up)) || { echo "FAIL: weston offered no socket within 60 s"; exit 1; }
    sleep 0.1
done

lock="$work/run/KXFrameworkVarnBrevandelEditorMainWindowClassPrevent.lock"
for start in first second; do
    status=0
    timeout 60 env WAYLAND_DISPLAY=velmora-wayland "$editor" >"$work/out.log" 2>"$work/err.log" || status=$?
    case "$status" in
        0) fail "$start start: the editor ended with exit code 0" ;;
        124) fail "$start start: the editor still runs after 60 s, unseen" ;;
        139|134) fail "$start start: the editor crashed (exit $status)" ;;
    esac
    grep -q "^no display: .*Wayland display \"velmora-wayland\"" "$work/err.log" ||
        { cat "$work/err.log"; fail "$start start: no \"no display:\" line naming the Wayland display"; }
    [ ! -e "$lock" ] || fail "$start start: the editor took the single-instance lock"
    echo "$start start: exit $status, $(head -n 1 "$work/err.log")"
done

[ "$failures" -eq 0 ] && echo PASS
exit $((failures > 0))
