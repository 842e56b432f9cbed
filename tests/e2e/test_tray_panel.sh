# The tray icon's panel under a real tray: a click on the icon opens the panel next to the icon, a
# second kind of click (the right button) does too; "Settings…" opens the settings window (the panel gives way to it); the
# launch-at-login switch writes the autostart entry; "Quit Quorvel" ends the program
# with status 0.

source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/settings_window.sh"

quorvel=${1:?usage: test_tray_panel.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

settings_launch "$quorvel"

autostart="$XDG_CONFIG_HOME/autostart/quorvel.desktop"
[ -e "$autostart" ] && e2e_fail "an autostart entry existed before the switch"

settings_panel_open 3
xwininfo -id "$SETTINGS_PANEL" | grep -q 'Map State: IsViewable' || settings_fail "the right button opened no panel"
xdotool key Escape
e2e_wait_for 5 settings_panel_gone || settings_fail "Escape did not close the panel"

settings_panel_open 1
panel_frame=$(xwininfo -id "$SETTINGS_PANEL" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h, x, y }')
read -r pw ph px py <<<"$panel_frame"
[ "$pw" -eq 268 ] || settings_fail "the panel is $pw wide, not 268"
# Under the tray (24 high, at the top right) and on the screen.
[ "$py" -ge 24 ] && [ "$py" -le 40 ] || settings_fail "the panel's top is at $py, not just under the tray"
[ $(( px + pw )) -le 1440 ] || settings_fail "the panel runs off the screen's right edge (x $px)"

settings_panel_click 225 $(( ph - 126 )) # the launch-at-login switch
e2e_wait_for 5 e2e_file_not_empty "$autostart" || settings_fail "the launch-at-login switch wrote no autostart entry"
grep -q '^Exec=' "$autostart" || settings_fail "the autostart entry has no Exec line"

settings_panel_click 60 $(( ph - 90 )) # "Settings…"
e2e_wait_for 10 settings_window >/dev/null || settings_fail "\"Settings…\" opened no settings window"

settings_panel_open 1
settings_panel_click 60 $(( ph - 34 )) # "Quit Quorvel"
e2e_wait_for 10 e2e_gone "$QUORVEL_PID" || settings_fail "\"Quit Quorvel\" did not end the program"
wait "$QUORVEL_PID"
status=$?
[ "$status" -eq 0 ] || e2e_fail "exit status $status after Quit Quorvel"

echo "PASS: the tray icon opens its panel (left and right button) under the icon; launch at login writes the autostart entry; Settings… opens the settings; Quit Quorvel ends with 0"
