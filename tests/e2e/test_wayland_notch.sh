# The notch under sway and under KWin, the program an X client of XWayland, with a native Wayland
# window below it that covers the output: the black notch at the top centre in the compositor's
# screenshot (sway: also on a second workspace), clicks beside it reaching the Wayland window, the keyboard staying with
# the Wayland window (also after a click on the notch), and hover open and close with the
# compositor's pointer, also when it leaves onto the Wayland window.

source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_wl_on_each_compositor "$0" "$@"

quorvel=${1:?usage: test_wayland_notch.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_returning_user
e2e_start_session_bus
e2e_wl_start 1440x900
e2e_wl_start_input
client="$E2E_ROOT/client.log"
e2e_wl_open_client "$client"
e2e_wl_input move 720 600

QT_LOGGING_RULES="quorvel.app.info=true" "$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
pid=$!
e2e_track "$pid"

# The panel's X window: "WIDTHxHEIGHT+X+Y" of the window of the program's class.
panel_geometry() {
    e2e_window_tree | sed -n 's/.*("quorvel" "Quorvel")  \([0-9]*x[0-9]*+[0-9]*+[0-9]*\).*/\1/p' | head -n1
}
panel_width() {
    local g
    g=$(panel_geometry)
    echo "${g%%x*}"
}
# The collapsed notch of a screen without one is 240 x 32 at the top centre, and a pixel of its
# antialiased edge around.
collapsed() {
    [ "$(panel_geometry)" = 242x33+599+0 ]
}
opened() {
    [ "${opened_width:-0}" -lt "$(panel_width)" ] 2>/dev/null
}
show_state() {
    e2e_window_tree >&2
    cat "$E2E_ROOT/stderr" >&2
}

if ! e2e_wait_for 15 collapsed; then
    show_state
    e2e_fail "the panel's window is not the collapsed notch at 242x33+599+0 but $(panel_geometry)"
fi
sleep 0.7 # past the launch's 0.5 s window delay

# Whether the pixel at X Y of a screenshot is black (the notch) rather than the checkerboard below.
is_black() {
    [ "$(convert "$1" -format "%[fx:p{$2,$3}.intensity < 0.02]" info:)" = 1 ]
}
# The notch as the compositor draws it: black at the top centre, 240 wide, nothing of the frame around
# it; on sway also on another workspace.
check_drawn_notch() {
    local shot="$E2E_ROOT/shot.png"
    e2e_wl_screenshot "$shot"
    is_black "$shot" 720 10 || e2e_fail "no black notch at the top centre"
    is_black "$shot" 610 4 || e2e_fail "the notch is narrower than 240"
    is_black "$shot" 590 4 && e2e_fail "black beside the notch: more than the notch is drawn"
    is_black "$shot" 720 40 && e2e_fail "black below the notch: more than the notch is drawn"
    is_black "$shot" 400 150 && e2e_fail "the panel's invisible frame is drawn over the Wayland window"

    [ "$E2E_WL_COMPOSITOR" = sway ] || return 0
    swaymsg -q workspace 2 || e2e_fail "could not switch to workspace 2"
    e2e_wl_screenshot "$E2E_ROOT/workspace2.png"
    is_black "$E2E_ROOT/workspace2.png" 720 10 || e2e_fail "the notch is not on the second workspace"
    swaymsg -q workspace 1
}
check_drawn_notch

# Presses by their serial: wev binds a new pointer at each change of the seat's devices, and each one
# reports the same press.
presses() {
    grep -o 'button: serial: [0-9]*;.*state: 1 (pressed)' "$client" | cut -d';' -f1 | sort -u | wc -l
}
pressed_since() {
    [ "$(presses)" -gt "$1" ]
}
typed() {
    grep -q "sym: $1 " "$client"
}

# The program took no keyboard focus when it started.
# What holds the keyboard, for a failure.
show_keyboard() {
    grep -E 'wl_keyboard\] (enter|leave)|sym:' "$client" | tail -n 8 >&2
    [ "$E2E_WL_COMPOSITOR" = sway ] && swaymsg -t get_seats >&2
}
e2e_wl_type q
e2e_wait_for 5 typed q || { show_keyboard; e2e_fail "keys typed after the start did not reach the Wayland window"; }

before=$(presses)
e2e_wl_input click 400 150
e2e_wait_for 5 pressed_since "$before" || e2e_fail "a click in the panel's frame, outside the notch, did not reach the Wayland window"
before=$(presses)
e2e_wl_input click 560 10
e2e_wait_for 5 pressed_since "$before" || e2e_fail "a click just beside the notch did not reach the Wayland window"

# Hover opens the panel: its window grows to the open click area.
opened_width=242
e2e_wl_input move 720 10
e2e_wait_for 10 opened || { show_state; e2e_fail "hovering the notch did not open the panel"; }
before=$(presses)
e2e_wl_input click 720 10
sleep 0.3 # let the compositor route the click before counting
pressed_since "$before" && e2e_fail "a click on the notch fell through to the Wayland window"
e2e_wl_type w
e2e_wait_for 5 typed w || { show_keyboard; e2e_fail "after a click on the notch, typed keys no longer reach the Wayland window"; }

# Moved down within the open panel, the pointer keeps it open; then onto the Wayland window, it closes.
e2e_wl_input move 720 120
sleep 0.7 # longer than the hover's exit delay
opened || e2e_fail "the panel closed (its window is $(panel_geometry)) with the pointer inside"
before=$(presses)
e2e_wl_input click 720 120
sleep 0.3
pressed_since "$before" && e2e_fail "a click inside the open panel fell through to the Wayland window"
e2e_wl_input move 720 600
e2e_wait_for 10 collapsed || { show_state; e2e_fail "the panel did not close when the pointer left onto the Wayland window"; }

# And opens again when the pointer comes back.
e2e_wl_input move 720 10
e2e_wait_for 10 opened || { show_state; e2e_fail "hovering the notch a second time did not open the panel"; }
e2e_wl_input move 300 600
e2e_wait_for 10 collapsed || { show_state; e2e_fail "the panel did not close the second time"; }

case $E2E_WL_COMPOSITOR in
sway) session='XWayland on sway' ;;
kwin) session='XWayland on KWin' ;;
esac
grep -q "display session: $session" "$E2E_ROOT/stderr" || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "the session was not logged as $session"; }

kill -TERM "$pid"
e2e_wait_for 5 e2e_gone "$pid" || e2e_fail "quorvel did not end within 5 s of SIGTERM"

echo "PASS on $E2E_WL_COMPOSITOR: the notch at the top centre lets clicks through, takes no focus, opens and closes with hover"
