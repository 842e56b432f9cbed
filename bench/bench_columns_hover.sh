# CPU of the real program over 20 hover cycles: the pointer onto the notch (the panel opens with its
# columns content), wait until it is drawn open, off again, wait until it is collapsed. Also the CPU
# of 10 s at rest with the panel closed, before and after. Runs on a private Xvfb like the end-to-end
# tests; reports CPU seconds (user + system, from /proc) and the wall time.
#
#     bash bench/bench_columns_hover.sh build/quorvel [cycles]

source "$(dirname "$0")/../tests/e2e/lib.sh"

quorvel=${1:?usage: bench_columns_hover.sh <path-to-quorvel> [cycles]}
cycles=${2:-20}

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
e2e_returning_user

shot="$E2E_ROOT/screen.png"
# Whether the pixel at X,Y is black.
black_at() {
    import -window root "png:$shot" 2>/dev/null
    [ "$(convert "$shot" -format "%[fx:(p{$1,$2}.r+p{$1,$2}.g+p{$1,$2}.b)<0.02?1:0]" info: 2>/dev/null)" = 1 ]
}
panel_open() { black_at 700 200; }
panel_closed() { ! black_at 700 200; }
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$pid/stat"
}
seconds() {
    awk -v ticks="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", ticks / hz }'
}

# A white window below, so "not black" is what is really there.
e2e_open_event_window 1440x900+0+0 "$E2E_ROOT/below.log"
xdotool mousemove 720 600
"$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
pid=$!
e2e_track "$pid"
notch_shown() { black_at 720 10; }
e2e_wait_for 15 notch_shown || e2e_fail "no notch"
sleep 2

idle_before=$(cpu_ticks); sleep 10; idle_before=$(( $(cpu_ticks) - idle_before ))

start=$(cpu_ticks)
began=$(date +%s.%N)
for _ in $(seq "$cycles"); do
    xdotool mousemove 720 12
    e2e_wait_for 5 panel_open || e2e_fail "the panel did not open"
    xdotool mousemove 720 600
    e2e_wait_for 5 panel_closed || e2e_fail "the panel did not close"
done
used=$(( $(cpu_ticks) - start ))
wall=$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')

sleep 2
idle_after=$(cpu_ticks); sleep 10; idle_after=$(( $(cpu_ticks) - idle_after ))

echo "$cycles hover open/close cycles: $(seconds "$used") s CPU over ${wall} s"
echo "10 s at rest, panel closed: $(seconds "$idle_before") s CPU before the cycles, $(seconds "$idle_after") s after"
kill -TERM "$pid"
