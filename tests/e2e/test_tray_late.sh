# A session that starts its tray after the program: the program's icon goes into the tray once the
# tray takes its selection, without the program being started again.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_tray_late.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
e2e_returning_user

display_answers() {
    xwininfo -root >/dev/null 2>&1
}
e2e_wait_for 10 display_answers || e2e_fail "the X server does not answer"

"$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
QUORVEL_PID=$!
e2e_track "$QUORVEL_PID"
e2e_wait_for 15 e2e_window_exists '"NotchPanel"\|"Quorvel"' || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "the panel did not appear"; }

tray_icon() {
    local panel
    panel=$(e2e_window_tree | awk '/\("panel" "trayer"\)/ { print $1; exit }')
    [ -n "$panel" ] || return 1
    xwininfo -id "$panel" -tree 2>/dev/null | grep -q '("quorvel" "Quorvel")'
}
tray_icon && e2e_fail "a tray icon before any tray"

trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$E2E_ROOT/trayer.log" 2>&1 &
e2e_track $!
e2e_wait_for 15 tray_icon || { cat "$E2E_ROOT/stderr" "$E2E_ROOT/trayer.log" >&2; e2e_fail "no tray icon after the tray started"; }
kill -0 "$QUORVEL_PID" 2>/dev/null || e2e_fail "quorvel ended"
echo "PASS: the icon joined a tray started after the program"
