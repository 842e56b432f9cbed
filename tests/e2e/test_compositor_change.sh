# A compositor that stops or starts while the program runs: the panel is a dock window (its X window
# type is _NET_WM_WINDOW_TYPE_DOCK alone; above, on every desktop, in no task bar or pager), blended
# without a bounding shape while xcompmgr runs, given the silhouette's bounding shape as soon as
# xcompmgr is killed (no black box until the pointer comes by) and rid of it again when a compositor
# comes back. The pointer stays away from the notch all along.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_compositor_change.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
e2e_returning_user
xdotool mousemove 720 600

start_compositor() {
    xcompmgr >"$E2E_ROOT/xcompmgr.log" 2>&1 &
    compositor=$!
    e2e_track "$compositor"
    e2e_wait_for 5 e2e_window_exists '"xcompmgr"' || e2e_fail "xcompmgr did not start"
}
start_compositor

"$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
e2e_track $!

panel_id() {
    e2e_window_tree | awk '/"Quorvel": \("quorvel" "Quorvel"\)  800x268/ { print $1; exit }'
}
panel_exists() { [ -n "$(panel_id)" ]; }
e2e_wait_for 20 panel_exists
panel=$(panel_id)
[ -n "$panel" ] || { e2e_window_tree >&2; cat "$E2E_ROOT/stderr" >&2; e2e_fail "no panel window appeared"; }

window_type=$(xprop -id "$panel" _NET_WM_WINDOW_TYPE)
[ "$window_type" = "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DOCK" ] \
    || e2e_fail "the panel's window type is not the dock alone: $window_type"
window_state=$(xprop -id "$panel" _NET_WM_STATE)
for state in ABOVE STICKY SKIP_TASKBAR SKIP_PAGER; do
    [[ "$window_state" =~ [=,]\ _NET_WM_STATE_${state}(,|$) ]] || e2e_fail "the panel's state lacks $state: $window_state"
done
desktop=$(xprop -id "$panel" _NET_WM_DESKTOP)
[ "$desktop" = "_NET_WM_DESKTOP(CARDINAL) = 4294967295" ] || e2e_fail "the panel is not on every desktop: $desktop"

# xwininfo names a window without a bounding shape "No window shape defined".
shape_report() {
    xwininfo -shape -id "$panel" 2>/dev/null
}
unshaped() { shape_report | grep -q "No window shape defined"; }
shaped() {
    local report
    report=$(shape_report)
    [ -n "$report" ] && ! grep -q "No window shape defined" <<<"$report"
}

e2e_wait_for 10 unshaped || { shape_report >&2; e2e_fail "under a compositor the panel carries a bounding shape"; }

kill "$compositor"
e2e_wait_for 5 shaped || e2e_fail "the panel did not take the silhouette's shape when the compositor stopped"

start_compositor
e2e_wait_for 5 unshaped || e2e_fail "the panel kept its bounding shape when a compositor came back"

echo "PASS: the dock panel follows the compositor stopping and starting"
