# Dragging files out of the shelf to another program, for real: the shelf pane in one X client, a
# window that takes file drops in another, the pointer driven by xdotool across the two. "Drag all"
# hands over every parked file in one XDND drag, offered for copying only, and the shelf keeps them.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_modules_dragout.sh <path-to-quorvel>}
peer="$(dirname "$quorvel")/tests/drag_peer"
[ -x "$peer" ] || e2e_fail "$peer is not an executable"

e2e_make_home
e2e_start_xvfb

files=("$E2E_ROOT/first report.txt" "$E2E_ROOT/second.png")
for f in "${files[@]}"; do echo contents >"$f"; done

stdbuf -oL "$peer" receive 700 300 >"$E2E_ROOT/receiver.log" 2>"$E2E_ROOT/receiver.err" &
e2e_track $!
e2e_wait_for 20 e2e_window_exists '"Drop Receiver"' || e2e_fail "the receiving window did not appear"

stdbuf -oL "$peer" send "${files[@]}" >"$E2E_ROOT/sender.log" 2>"$E2E_ROOT/sender.err" &
e2e_track $!
pill_shown() { grep -q '^pill ' "$E2E_ROOT/sender.log"; }
e2e_wait_for 20 pill_shown || { cat "$E2E_ROOT/sender.err" >&2; e2e_fail "the shelf did not show its Drag all pill"; }
e2e_wait_for 20 e2e_window_exists '"Shelf Sender"' || e2e_fail "the shelf window did not appear"
read -r _ px py < <(grep '^pill ' "$E2E_ROOT/sender.log")

# Press on the pill (the drag starts at once), then travel to the receiver in steps, so the drag
# sees the pointer enter it, and let go there.
xdotool mousemove "$px" "$py"
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $(( px + (850 - px) * step / 6 )) $(( py + (400 - py) * step / 6 ))
    sleep 0.15
done
xdotool mouseup 1

finished() { grep -q '^finished ' "$E2E_ROOT/sender.log"; }
e2e_wait_for 10 finished || { cat "$E2E_ROOT/sender.log" "$E2E_ROOT/receiver.log" >&2; e2e_fail "the drag did not end"; }
dropped() { grep -q '^action ' "$E2E_ROOT/receiver.log"; }
e2e_wait_for 10 dropped || { cat "$E2E_ROOT/receiver.log" "$E2E_ROOT/receiver.err" >&2; e2e_fail "nothing was dropped on the receiver"; }

expected=$(for f in "${files[@]}"; do
    printf 'drop file://%s\n' "$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$f")"
done; echo "action copy")
[ "$(cat "$E2E_ROOT/receiver.log")" = "$expected" ] \
    || e2e_fail "the receiver got: $(cat "$E2E_ROOT/receiver.log"), expected: $expected"
grep -q '^finished copy 2$' "$E2E_ROOT/sender.log" \
    || e2e_fail "the drag ended as: $(grep '^finished ' "$E2E_ROOT/sender.log") (a copy, with both files kept, expected)"
echo "PASS: both shelf files reached the other window as one copy drag; the shelf kept them"
