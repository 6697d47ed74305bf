#!/usr/bin/env bash
# Two editors started at once on one HOME, ten times over, as a user double-clicking the launcher
# does: in the end one editor runs and shows one window, the other hands its command line over and
# ends with exit code 0, and it never shows a window of its own. A window manager (openbox) runs on
# the test's own X server, as on a desktop. Each round ends with the window's close button.
#   OneEditorPerUserTest.sh BUILD_FOLDER WINDOW_TOOL   (run under scripts/with-display.sh --private)
set -euo pipefail
build_folder="$(cd "$1" && pwd)"
tool="$2"
rounds="${ROUNDS:-10}"
if [ -z "${DISPLAY:-}" ]; then
    echo "needs a display"; exit 77
fi
command -v openbox >/dev/null 2>&1 || { echo "needs openbox"; exit 77; }
work="$(mktemp -d)"
cleanup() {
    for pid in ${first:-} ${second:-} ${wm_pid:-}; do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "--- editor output"; cat "$work"/out-*.log 2>/dev/null || true; echo "FAIL: $*"; exit 1; }

source "$(dirname "$0")/PrivateDesktop.sh"
make_private_home
start_window_manager

for round in $(seq 1 "$rounds"); do
    "$build_folder/velmora/velmora" >"$work/out-$round-a.log" 2>&1 &
    first=$!
    "$build_folder/velmora/velmora" "$work/round-$round.syx" >"$work/out-$round-b.log" 2>&1 &
    second=$!
    # One of them ends (it handed over); the other shows its window.
    ended="" running=""
    for _ in $(seq 1 600); do
        if ! alive "$first"; then ended="$first" running="$second"; break; fi
        if ! alive "$second"; then ended="$second" running="$first"; break; fi
        sleep 0.1
    done
    [ -n "$ended" ] || fail "round $round: two editors run side by side"
    status=0
    wait "$ended" || status=$?
    [ "$status" = 0 ] || fail "round $round: the editor that handed over ended with $status"
    wait_for_window "$running"
    read -r window_id _ _ _ _ <<<"$window"
    # The editor that ended never showed a window, and no third window came.
    "$tool" find "$ended" >/dev/null 2>&1 && fail "round $round: the editor that handed over showed a window"
    if [ "$round" = 1 ]; then
        mkdir -p "$build_folder/screenshots/acceptance"
        sleep 1
        "$tool" shot "$window_id" "$build_folder/screenshots/acceptance/one-editor-per-user.png" >/dev/null || true
    fi
    "$tool" close "$window_id" || fail "round $round: the close request could not be sent"
    for _ in $(seq 1 300); do alive "$running" || break; sleep 0.1; done
    alive "$running" && fail "round $round: the editor did not end after its close button"
    status=0
    wait "$running" || status=$?
    [ "$status" = 0 ] || fail "round $round: the editor ended with $status"
    first="" second=""
    echo "round $round: one editor, one window"
done
echo "PASS"
