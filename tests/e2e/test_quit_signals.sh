# Ctrl+C in a terminal (SIGINT) and a closed terminal (SIGHUP) end the program like SIGTERM does:
# through the normal quit path, the services torn down, exit status 0, and no child process (the
# now-playing adapter) left for Qt to destroy while it still runs.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_quit_signals.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
e2e_returning_user

for signal in INT HUP; do
    log="$E2E_ROOT/stderr.$signal"
    QT_LOGGING_RULES="quorvel.app.debug=true" "$quorvel" >/dev/null 2>"$log" &
    pid=$!
    e2e_track "$pid"
    e2e_wait_for 20 grep -q "launch finished" "$log" || { cat "$log" >&2; e2e_fail "no launch before SIG$signal"; }
    e2e_wait_for 20 pgrep -P "$pid" -f "mediaremote-adapter.pl .* stream" >/dev/null || { cat "$log" >&2; e2e_fail "no now-playing adapter before SIG$signal"; }
    kill -"$signal" "$pid"
    e2e_wait_for 5 e2e_gone "$pid" || e2e_fail "quorvel did not end within 5 s of SIG$signal"
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || { cat "$log" >&2; e2e_fail "exit status $status after SIG$signal"; }
    grep -q "services torn down" "$log" || { cat "$log" >&2; e2e_fail "SIG$signal skipped the normal quit path"; }
    ! grep -q "Destroyed while process" "$log" || { cat "$log" >&2; e2e_fail "a child still ran at exit after SIG$signal"; }
done

echo "PASS: SIGINT and SIGHUP end the program through the normal quit path"
