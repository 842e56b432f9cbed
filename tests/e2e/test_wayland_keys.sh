# The shortcut and the media keys in Wayland sessions without a desktop portal (the test's own session
# bus has none), on sway and on KWin, headless: as an X client of XWayland the shortcut falls back to the
# X grab, says once that it sees only keys typed into X11 windows, and opens the panel for a press sent to
# XWayland; the media keys are left to the compositor, said once. As a native Wayland client without an X
# display one line says the session offers no global shortcut, instead of a misleading refusal, and one
# says what running as a native Wayland client means for the notch.

source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_wl_on_each_compositor "$0" "$@"

quorvel=${1:?usage: test_wayland_keys.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_returning_user
e2e_start_session_bus
e2e_wl_start 1440x900

grab_line='Quorvel: the global shortcut is an X11 key grab through XWayland: it sees only keys typed into X11 windows.'
keys_line='Quorvel: the media keys belong to the desktop in this session'
native_line='Quorvel: running as a native Wayland client (Wayland ('
none_line='Quorvel: no global shortcut in this session (neither a desktop portal nor an X display offers one): ⌃⌥N is off.'

logged() {
    grep -qF "$1" "$2"
}
# Each line once, and no refusal blamed on another program.
check_log() {
    local log=$1 line
    shift
    for line in "$@"; do
        [ "$(grep -cF "$line" "$log")" -eq 1 ] || { cat "$log" >&2; e2e_fail "not logged exactly once: $line"; }
    done
    if grep -q 'could not register' "$log"; then
        cat "$log" >&2
        e2e_fail "a refusal was logged"
    fi
}

"$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
pid=$!
e2e_track "$pid"
e2e_wait_for 15 logged "$keys_line" "$E2E_ROOT/stderr" || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "the media keys were not left to the desktop"; }
e2e_wait_for 15 logged "$grab_line" "$E2E_ROOT/stderr" || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "the shortcut did not fall back to the X grab"; }

panel_width() {
    e2e_window_tree | sed -n 's/.*("quorvel" "Quorvel")  \([0-9]*\)x[0-9]*+[0-9]*+[0-9]*.*/\1/p' | head -n1
}
collapsed() {
    [ "$(panel_width)" = 242 ]
}
opened() {
    [ "$(panel_width)" -gt 242 ] 2>/dev/null
}
e2e_wait_for 15 collapsed || e2e_fail "the collapsed notch did not appear (width $(panel_width))"
xdotool key ctrl+alt+n
e2e_wait_for 5 opened || e2e_fail "the shortcut sent to XWayland did not open the panel"
xdotool key ctrl+alt+n
e2e_wait_for 5 collapsed || e2e_fail "the shortcut did not close the panel again"
check_log "$E2E_ROOT/stderr" "$grab_line" "$keys_line"
kill -TERM "$pid"
e2e_wait_for 10 e2e_gone "$pid" || e2e_fail "the program did not quit"

# A native Wayland client, no X display: nothing to grab, no portal to ask.
env -u DISPLAY QT_QPA_PLATFORM=wayland "$quorvel" >"$E2E_ROOT/stdout2" 2>"$E2E_ROOT/stderr2" &
pid=$!
e2e_track "$pid"
e2e_wait_for 15 logged "$none_line" "$E2E_ROOT/stderr2" || { cat "$E2E_ROOT/stderr2" >&2; e2e_fail "no line says the session offers no shortcut"; }
e2e_wait_for 15 logged "$keys_line" "$E2E_ROOT/stderr2" || { cat "$E2E_ROOT/stderr2" >&2; e2e_fail "the media keys were not left to the desktop"; }
check_log "$E2E_ROOT/stderr2" "$none_line" "$keys_line" "$native_line"
kill -TERM "$pid"
e2e_wait_for 10 e2e_gone "$pid" || e2e_fail "the program did not quit"

echo "PASS on $E2E_WL_COMPOSITOR: the X grab through XWayland, no shortcut without X, the media keys left to the desktop"
