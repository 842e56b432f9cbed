# Launch and stop: the program starts under a desktop tray, puts its icon into the tray, and a
# SIGTERM ends it normally, with exit status 0, no core dump and no font or plugin warnings.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_launch.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus

trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$E2E_ROOT/trayer.log" 2>&1 &
e2e_track $!
e2e_wait_for 10 e2e_window_exists '"trayer"' || e2e_fail "trayer did not start"

workdir="$E2E_ROOT/work"
mkdir -p "$workdir"
ulimit -c unlimited 2>/dev/null
(cd "$workdir" && exec "$quorvel") >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
pid=$!
e2e_track "$pid"

tray_icon_embedded() {
    # Qt's tray icon is a window of the program's class embedded in trayer's panel window.
    local panel
    panel=$(e2e_window_tree | awk '/\("panel" "trayer"\)/ { print $1; exit }')
    [ -n "$panel" ] && xwininfo -id "$panel" -tree 2>/dev/null | grep -q '("quorvel" "Quorvel")'
}
if ! e2e_wait_for 15 tray_icon_embedded; then
    e2e_window_tree >&2
    cat "$E2E_ROOT/stderr" >&2
    e2e_fail "no tray icon window appeared"
fi
kill -0 "$pid" 2>/dev/null || e2e_fail "quorvel is not running"

kill -TERM "$pid"
e2e_wait_for 5 e2e_gone "$pid" || e2e_fail "quorvel did not end within 5 s of SIGTERM"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "exit status $status after SIGTERM"; }

cores=$(find "$workdir" -maxdepth 1 -name 'core*' | head -n1)
[ -z "$cores" ] || e2e_fail "quorvel left a core dump: $cores"

if grep -iE 'font|plugin|could not load|cannot load|failed to load' "$E2E_ROOT/stderr" >&2; then
    e2e_fail "quorvel warned about fonts or plugins (above)"
fi

echo "PASS: launched into the tray and ended on SIGTERM"
