# The first launch as a new user meets it: "Welcome to Quorvel" opens centred at 520 x 560 with its
# content drawn; Return walks through the four steps and "Get Started" records the welcome as seen.
# A termination signal before the window shows, or while it shows, records nothing. A user coming
# from an older release sees "What's New" once; Return dismisses it and records the version.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_onboarding.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
prefs="$XDG_CONFIG_HOME/Quorvel/Quorvel.ini"

preference() { [ -f "$prefs" ] && sed -n "s/^$1=//p" "$prefs" | tail -n1; }
preference_is() { [ "$(preference "$1")" = "$2" ]; }
has_preference() { [ -n "$(preference "$1")" ]; }

window_named() {
    local id
    id=$(e2e_window_tree | awk -v title="\"$1\":" 'index($0, title) { print $1; exit }')
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
}
window_gone() { ! window_named "$1" >/dev/null; }

# "WxH+X+Y" of a window.
frame_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}

start() {
    "$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
    QUORVEL_PID=$!
    e2e_track "$QUORVEL_PID"
}

stop() {
    kill -TERM "$QUORVEL_PID"
    e2e_wait_for 5 e2e_gone "$QUORVEL_PID" || e2e_fail "quorvel did not end on SIGTERM"
    wait "$QUORVEL_PID"
    local status=$?
    [ "$status" -eq 0 ] || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "exit status $status after SIGTERM"; }
}

# 1. Ended before the welcome shows: nothing recorded.
start
# The notch is up at once; the welcome would follow half a second later.
e2e_wait_for 10 e2e_quorvel_window_exists || e2e_fail "quorvel showed no window"
stop
preference_is hasSeenWelcome true && e2e_fail "a SIGTERM before the welcome showed recorded it as seen"

# 2. Ended while the welcome shows: nothing recorded either.
start
e2e_wait_for 10 window_named "Welcome to Quorvel" >/dev/null || { e2e_window_tree >&2; e2e_fail "no welcome window"; }
stop
preference_is hasSeenWelcome true && e2e_fail "a SIGTERM with the welcome open recorded it as seen"

# 3. The welcome, walked with Return.
start
e2e_wait_for 10 window_named "Welcome to Quorvel" >/dev/null || e2e_fail "no welcome window on the next launch"
wid=$(window_named "Welcome to Quorvel")
frame=$(frame_of "$wid")
[ "$frame" = "520x560+460+170" ] || e2e_fail "the welcome window is at $frame, not 520x560 centred (+460+170)"
shot="$E2E_ROOT/welcome.png"
import -window "$wid" "png:$shot" 2>/dev/null || e2e_fail "no screenshot of the welcome window"
colours=$(convert "$shot" -format '%k' info:)
[ "$colours" -gt 200 ] || e2e_fail "the welcome window looks empty ($colours colours)"
xdotool windowfocus --sync "$wid"
xdotool key Return Return Return
e2e_wait_for 5 window_named "Welcome to Quorvel" >/dev/null || e2e_fail "the welcome closed before Get Started"
preference_is hasSeenWelcome true && e2e_fail "the welcome counted as seen before Get Started"
xdotool key Return
e2e_wait_for 5 preference_is hasSeenWelcome true || e2e_fail "Get Started did not record hasSeenWelcome=true"
# The two keys reach the file in separate writes.
e2e_wait_for 5 has_preference lastSeenVersion || e2e_fail "Get Started did not record lastSeenVersion"
version=$(preference lastSeenVersion)
e2e_wait_for 5 window_gone "Welcome to Quorvel" || e2e_fail "the welcome window stayed open after Get Started"
stop

# 4. An older release was seen last: "What's New" once.
sed -i "s/^lastSeenVersion=.*/lastSeenVersion=0.8.5/" "$prefs"
start
e2e_wait_for 10 window_named "What's New" >/dev/null || { e2e_window_tree >&2; e2e_fail "no What's New after an update"; }
wid=$(window_named "What's New")
frame=$(frame_of "$wid")
[ "${frame%%+*}" = "470x540" ] || e2e_fail "What's New is ${frame%%+*}, not 470x540"
xdotool windowfocus --sync "$wid"
xdotool key Return
e2e_wait_for 5 preference_is lastSeenVersion "$version" || e2e_fail "Return did not record lastSeenVersion=$version"
e2e_wait_for 5 window_gone "What's New" || e2e_fail "What's New stayed open after Return"
stop

start
e2e_wait_for 10 e2e_quorvel_window_exists || e2e_fail "quorvel showed no window"
e2e_wait_for 3 window_named "What's New" >/dev/null && e2e_fail "What's New showed a second time"
window_named "Welcome to Quorvel" >/dev/null && e2e_fail "the welcome showed again"
stop

echo "PASS: first launch welcome centred at 520x560, Return to the end records it; SIGTERM records nothing; What's New once"
