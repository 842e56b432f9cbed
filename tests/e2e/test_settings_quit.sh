# Quitting from the About tab, by keyboard alone: Right moves from General to About, Tab walks past
# the update row, the automatic check and the four links to "Quit", and Space presses it. The program
# ends through its normal path with status 0.

source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/settings_window.sh"

quorvel=${1:?usage: test_settings_quit.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

settings_launch "$quorvel"
settings_open
e2e_wait_for 5 settings_tab_is_selected 0 || settings_fail "the settings window did not open on General"

settings_keys Right Right Right Right
e2e_wait_for 5 settings_tab_is_selected 4 || settings_fail "the arrow keys did not reach the About tab"
kill -0 "$QUORVEL_PID" 2>/dev/null || e2e_fail "quorvel ended before Quit was pressed"

settings_keys Tab Tab Tab Tab Tab Tab Tab space
e2e_wait_for 5 e2e_gone "$QUORVEL_PID" || settings_fail "pressing Quit did not end quorvel"
wait "$QUORVEL_PID"
status=$?
[ "$status" -eq 0 ] || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "quorvel ended with status $status after Quit"; }
grep -q "services torn down" "$E2E_ROOT/stderr" || e2e_fail "Quit did not run the normal termination path"
echo "PASS: About → Quit, by keyboard, ends quorvel with status 0 through its termination path"
