# The Wayland harness itself, so a broken compositor set-up shows here rather than as a notch fault:
# on sway and on KWin, headless with XWayland, the native client covers the output and gets the test
# pointer's click and typed keys, XWayland admits an X client, and the screenshot shows the client.

source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_wl_on_each_compositor "$0" "$@"

e2e_make_home
e2e_start_session_bus
e2e_wl_start 1280x720
e2e_wl_start_input
e2e_wl_open_client "$E2E_ROOT/client.log"

# Presses by their serial: wev binds a new pointer at each change of the seat's devices, and each one
# reports the same press.
presses() {
    grep -o 'button: serial: [0-9]*;.*state: 1 (pressed)' "$E2E_ROOT/client.log" | cut -d';' -f1 | sort -u | wc -l
}
pressed_once() {
    [ "$(presses)" -eq 1 ]
}
e2e_wl_input click 640 360
e2e_wait_for 5 pressed_once || { cat "$E2E_ROOT/client.log" >&2; e2e_fail "the Wayland client did not get the click"; }

typed() {
    grep -q 'sym: x ' "$E2E_ROOT/client.log"
}
e2e_wl_type x
e2e_wait_for 5 typed || e2e_fail "the Wayland client did not get the typed key"

grep -q 'xdg_toplevel] configure: width: 1280; height: 720' "$E2E_ROOT/client.log" \
    || e2e_fail "the Wayland client does not cover the output"

xdpyinfo >/dev/null 2>&1 || e2e_fail "XWayland at $DISPLAY does not admit an X client"

# wev covers the output with a light and dark checkerboard: both show in the captured middle.
e2e_wl_screenshot "$E2E_ROOT/shot.png"
size=$(identify -format '%wx%h' "$E2E_ROOT/shot.png")
[ "$size" = 1280x720 ] || e2e_fail "the screenshot is $size, not the output's 1280x720"
shades=$(convert "$E2E_ROOT/shot.png" -crop 40x40+620+340 +repage -colorspace Gray -format '%[fx:minima.intensity<0.5 && maxima.intensity>0.5]' info:)
[ "$shades" = 1 ] || e2e_fail "the screenshot does not show the client's checkerboard"

echo "PASS on $E2E_WL_COMPOSITOR: a native client that gets clicks and typed keys, screenshots"
