# Sourced by the scripted scenarios that run the editor as a player does: a private HOME under the
# folder $work, a window manager (openbox) on the display, and the wait for an editor's window.
# The sourcing script sets work (a fresh folder) and tool (x11-window-tool) first.

# HOME, the XDG folders and the runtime folder inside $work; no loopback socket unless the script
# names one afterwards.
make_private_home() {
    mkdir -p "$work/home/Documents" "$work/run"
    chmod 700 "$work/run"
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DOCUMENTS_DIR="$work/home/Documents"
    export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    unset VELMORA_LOOPBACK_SOCKET
}

# openbox on DISPLAY; its process id in wm_pid.
start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.5
}

# Whether the process runs (a zombie does not).
alive() { kill -0 "$1" 2>/dev/null && [ "$(awk '{print $3}' /proc/"$1"/stat 2>/dev/null)" != "Z" ]; }

# The window of the process PID, as "ID X Y WIDTH HEIGHT" in window; fails the script when the
# process ends first or shows none within a minute.
wait_for_window() {
    local pid="$1"
    window=""
    for _ in $(seq 1 600); do
        window="$("$tool" find "$pid" 2>/dev/null || true)"
        [ -n "$window" ] && return 0
        alive "$pid" || fail "the editor ended before its window showed"
        sleep 0.1
    done
    fail "no window of the editor"
}
