# Sourced after processes.sh by the scripts that need a display of their own: a private Xvfb
# display, with openbox when asked (maximising needs a window manager).

# start_private_display DIR [wm]: starts Xvfb on the first free display number from 20, with
# a fresh cookie in DIR/Xauthority, and openbox with "wm"; adds them to `started` and exports
# DISPLAY, XAUTHORITY and GDK_BACKEND. Their logs go to DIR. Exits 1 when one does not start.
start_private_display() {
    local dir=$1 number=20
    (umask 077 && mkdir -p "$dir")
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
        number=$((number + 1))
    done
    # An empty WAYLAND_DISPLAY still makes some X clients think they run under Wayland.
    unset WAYLAND_DISPLAY
    export DISPLAY=":$number" XAUTHORITY="$dir/Xauthority" GDK_BACKEND=x11
    : >"$XAUTHORITY"
    xauth -q add "$DISPLAY" . "$(mcookie)"
    Xvfb "$DISPLAY" -screen 0 1600x1200x24 -nolisten tcp -auth "$XAUTHORITY" >"$dir/xvfb.log" 2>&1 &
    started+=($!)
    wait_for 10 xprop -root >/dev/null 2>&1 ||
        { echo "Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
    [ "${2:-}" = wm ] || return 0
    openbox >"$dir/openbox.log" 2>&1 &
    started+=($!)
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        { echo "openbox did not start:" >&2; cat "$dir/openbox.log" >&2; exit 1; }
}
