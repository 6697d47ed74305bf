#!/usr/bin/env bash
# The editor's window resized as a user drags its frame (the window manager, openbox, resizes it):
# 1280 x 800 -> 1024 x 640 -> 1920 x 1080 -> 1280 x 800. After each resize the editor page is laid
# out for the new size at once: it reaches the window's right edge (its right part shows knobs and
# captions, not the plain background a page laid out for a narrower window leaves there). A copy of
# the window after each resize goes to SCREENSHOT_FOLDER/resize-WIDTHxHEIGHT.png.
# It runs on an X server of its own, larger than 1920 x 1080, with the window manager.
#   ResizeLaysOutAtOnceTest.sh BUILD_FOLDER WINDOW_TOOL SCREENSHOT_FOLDER
set -euo pipefail
build_folder="$(cd "$1" && pwd)"
tool="$2"
shots="$3"
for program in Xvfb openbox xdotool; do
    command -v "$program" >/dev/null 2>&1 || { echo "needs $program"; exit 77; }
done
work="$(mktemp -d)"
cleanup() {
    for pid in ${editor:-} ${wm_pid:-} ${xvfb_pid:-}; do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 2200x1400x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
[ "$DISPLAY" != ":" ] || { echo "FAIL: the X server did not start"; exit 1; }
fail() { echo "--- editor output"; cat "$work/out.log" 2>/dev/null || true; echo "FAIL: $*"; exit 1; }

source "$(dirname "$0")/PrivateDesktop.sh"
mkdir -p "$shots"
make_private_home
start_window_manager
"$build_folder/velmora/velmora" >"$work/out.log" 2>&1 &
editor=$!
wait_for_window "$editor"
read -r window_id _ _ width height <<<"$window"
[ "$width" = 1280 ] && [ "$height" = 800 ] || fail "the window starts at ${width}x${height}"
sleep 2

# The colours in the right-most eighth of the page (below the top bar, above the bottom): a page
# laid out for a narrower window leaves one plain colour there.
right_colours() {
    local w="$1" h="$2" file="$3"
    local x=$((w * 7 / 8)) y=$((h / 5)) cw=$((w / 8 - 4)) ch=$((h * 2 / 5))
    local out
    out="$("$tool" shot "$window_id" "$file" "$x" "$y" "$cw" "$ch")" || return 1
    echo "${out#colours }"
}

for size in 1024x640 1920x1080 1280x800; do
    w="${size%x*}" h="${size#*x}"
    xdotool windowsize "$window_id" "$w" "$h"
    laid_out=0
    for _ in $(seq 1 30); do
        geometry="$("$tool" find "$editor" || true)"
        read -r _ _ _ gw gh <<<"$geometry"
        if [ "$gw" = "$w" ] && [ "$gh" = "$h" ]; then
            colours="$(right_colours "$w" "$h" "$shots/resize-$size.png" || echo 0)"
            if [ "$colours" -ge 24 ]; then laid_out=1; break; fi
        fi
        sleep 0.1
    done
    echo "$size: right part of the page shows ${colours:-0} colours"
    [ "$laid_out" = 1 ] || fail "at $size the page is not laid out for the window (${colours:-0} colours at its right)"
done
"$tool" close "$window_id" || fail "the close request could not be sent"
for _ in $(seq 1 300); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
echo "PASS"
