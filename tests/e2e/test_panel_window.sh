# The notch panel as a real X11 window: placed at the top centre with the frame the geometry gives,
# clicks outside the notch shape fall through to the window below, the global shortcut pins the panel
# open (its click area grows), a shortcut held by another client makes registration fail with its log
# line, and SIGTERM ends the program after the services were torn down.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_panel_window.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
xsetroot -solid '#808080'

e2e_returning_user

# A window below the panel that reports every click it gets.
e2e_open_event_window 1440x400+0+0 "$E2E_ROOT/below.log" button

QT_LOGGING_RULES="quorvel.app.info=true" "$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
pid=$!
e2e_track "$pid"

# 1440 wide screen: the 800 x 268 frame starts at x = 720 - 400.
panel_placed() {
    e2e_window_tree | grep -q '"Quorvel": ("quorvel" "Quorvel")  800x268+320+0'
}
if ! e2e_wait_for 15 panel_placed; then
    e2e_window_tree >&2
    cat "$E2E_ROOT/stderr" >&2
    e2e_fail "the panel window is not at 800x268+320+0"
fi

sleep 0.7 # past the launch's 0.5 s window delay
e2e_window_exists '"Welcome to Quorvel"' && e2e_fail "a returning user was shown the welcome window"

clicks_below() {
    grep -c '^ButtonPress' "$E2E_ROOT/below.log"
}
click_at() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.3 # let the X server route the click before counting
}
clicked_below_since() {
    [ "$(clicks_below)" -gt "$1" ]
}

before=$(clicks_below)
click_at 400 150 # inside the panel's frame, outside the notch
e2e_wait_for 5 clicked_below_since "$before" || e2e_fail "a click beside the notch did not reach the window below"

before=$(clicks_below)
click_at 720 10 # on the notch itself
clicked_below_since "$before" && e2e_fail "a click on the notch fell through to the window below"

xdotool mousemove 720 600
before=$(clicks_below)
# The global shortcut pins the panel open: its click area grows to the expanded 680 x 208.
xdotool key ctrl+alt+n
sleep 1
click_at 400 150
clicked_below_since "$before" && e2e_fail "with the panel pinned open, a click inside it still fell through"

# A second instance cannot take the shortcut the first one holds.
QT_LOGGING_RULES="quorvel.app.info=true" "$quorvel" >"$E2E_ROOT/stdout2" 2>"$E2E_ROOT/stderr2" &
second=$!
e2e_track "$second"
refused() {
    grep -q 'Quorvel: could not register ⌃⌥N — another app likely owns it (status 10)\.' "$E2E_ROOT/stderr2"
}
e2e_wait_for 15 refused || { cat "$E2E_ROOT/stderr2" >&2; e2e_fail "the second instance did not log the refused shortcut"; }
kill -TERM "$second"
e2e_wait_for 5 e2e_gone "$second" || e2e_fail "the second instance did not end on SIGTERM"

kill -TERM "$pid"
e2e_wait_for 5 e2e_gone "$pid" || e2e_fail "quorvel did not end within 5 s of SIGTERM"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "exit status $status after SIGTERM"; }
grep -q 'services torn down' "$E2E_ROOT/stderr" || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "SIGTERM did not run the teardown"; }

echo "PASS: panel placed, clicks pass through beside the notch, shortcut pins it open, conflicts logged, SIGTERM tears down"
