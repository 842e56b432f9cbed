# A clean exit: the real binary under valgrind's memcheck, with its tray icon and notch up, ends on
# SIGTERM through the normal quit path with status 0 and without a single invalid read, write or
# free, nor a signal ending it. Everything the backends hold (the display connection, the session
# bus) must still be there when they go.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_exit_under_valgrind.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"
command -v valgrind >/dev/null || e2e_fail "valgrind is not installed (scripts/setup.sh installs it)"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
e2e_returning_user

trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$E2E_ROOT/trayer.log" 2>&1 &
e2e_track $!
e2e_wait_for 10 e2e_window_exists '"trayer"' || e2e_fail "trayer did not start"

report="$E2E_ROOT/memcheck.log"
# The shell's debug lines tell when the launch sequence has run.
QT_LOGGING_RULES="quorvel.app.debug=true" valgrind --tool=memcheck --error-limit=no --leak-check=no --undef-value-errors=no \
    --log-file="$report" "$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
pid=$!
e2e_track "$pid"

launched() {
    grep -q "launch finished" "$E2E_ROOT/stderr" && e2e_quorvel_window_exists
}
if ! e2e_wait_for 120 launched; then
    cat "$E2E_ROOT/stderr" "$report" >&2
    e2e_fail "the launch did not finish under valgrind"
fi
kill -TERM "$pid"
e2e_wait_for 60 e2e_gone "$pid" || e2e_fail "quorvel did not end within 60 s of SIGTERM under valgrind"
wait "$pid"
status=$?

if grep -E "Invalid (read|write|free)|Mismatched free|Process terminating with default action" "$report" >/dev/null; then
    cat "$report" >&2
    e2e_fail "memcheck reported invalid memory use at exit (above)"
fi
[ "$status" -eq 0 ] || { cat "$E2E_ROOT/stderr" "$report" >&2; e2e_fail "exit status $status after SIGTERM"; }
grep -q "services torn down" "$E2E_ROOT/stderr" || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "the normal quit path did not run"; }

echo "PASS: SIGTERM under memcheck ended cleanly with no invalid memory use"
