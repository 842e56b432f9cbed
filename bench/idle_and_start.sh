#!/bin/bash
# What the real program costs on a private Xvfb: exec -> panel window mapped and exec -> its first
# frame painted (medians of runs; the frame is the program's own debug note, written once the panel's
# first expose is painted), idle wakeups and CPU per minute, and CPU per hover open+close cycle
# driven with xdotool. Figures are summed over all the program's threads from
# /proc/<pid>/task/*/schedstat (CPU ns, times run).
#     bench/idle_and_start.sh build/quorvel            # bare X server: the window takes its shape
#     COMPOSITOR=1 bench/idle_and_start.sh build/quorvel
# IDLE_SECONDS (60), HOVER_CYCLES (10), START_RUNS (5) change the lengths; SHOTS=DIR keeps
# screenshots of the collapsed and the open notch. A private PulseAudio with a null sink stands in for
# the desktop's sound server, as every module is on; PULSE=0 leaves it out (the program then keeps
# trying to reach one). MEDIA=1 has a player on the session bus play a track with a cover all along,
# so the idle minute has the media peek's equaliser and each hover cycle the artwork's flight.

source "$(dirname "$0")/../tests/e2e/lib.sh"

quorvel=${1:?usage: idle_and_start.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"
idleSeconds=${IDLE_SECONDS:-60}
hoverCycles=${HOVER_CYCLES:-10}
startRuns=${START_RUNS:-5}

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
e2e_returning_user
if [ "${PULSE:-1}" = 1 ]; then
    unset PULSE_SERVER
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no --disable-shm=yes \
        --load="module-native-protocol-unix auth-anonymous=1" --load="module-null-sink sink_name=nullsink" \
        >"$E2E_ROOT/pulseaudio.log" 2>&1 &
    e2e_track $!
    e2e_wait_for 10 pactl info >/dev/null 2>&1 || e2e_fail "pulseaudio did not start"
fi
if [ "${MEDIA:-0}" = 1 ]; then
    convert -size 600x600 gradient:'#c8283c-#1e3cc8' "PNG24:$E2E_ROOT/cover.png" || e2e_fail "could not draw the cover"
    mkfifo "$E2E_ROOT/player.in"
    /usr/bin/python3 "$(dirname "$0")/../tests/support/fake-mpris-player.py" benchplayer org.gnome.Rhythmbox3 \
        <"$E2E_ROOT/player.in" >"$E2E_ROOT/player.out" 2>&1 &
    e2e_track $!
    exec 3>"$E2E_ROOT/player.in"
    e2e_wait_for 15 grep -q '^ready' "$E2E_ROOT/player.out" || e2e_fail "the player did not start"
    printf '%s\n' "{\"metadata\": {\"xesam:title\": \"Bench\", \"xesam:artist\": [\"Quorvel\"], \"mpris:length\": 3600000000, \"mpris:trackid\": \"/bench/1\", \"mpris:artUrl\": \"file://$E2E_ROOT/cover.png\"}}" >&3
    printf '{"status": "Playing", "position": 0}\n' >&3
fi
if [ "${COMPOSITOR:-0}" = 1 ]; then
    xcompmgr >"$E2E_ROOT/xcompmgr.log" 2>&1 &
    e2e_track $!
fi

now() { perl -MTime::HiRes=time -e 'printf "%.6f\n", time'; }

# Thread id, CPU ns and times run of each thread that exists now, and the mark $2 if given.
task_readings() {
    local task cpu runs
    for task in /proc/"$1"/task/*; do
        read -r cpu _ runs <"$task/schedstat" 2>/dev/null && echo "${task##*/} $cpu $runs${2:+ $2}"
    done
}

# CPU ns and times run between two task_readings files, summed over the threads: one that started in
# between counts from zero, one that ended (a pool thread expiring) counts nothing rather than taking
# its whole past off the sum.
task_totals_between() {
    awk 'NR == FNR { cpu[$1] = $2; runs[$1] = $3; next } { c += $2 - cpu[$1]; r += $3 - runs[$1] }
         END { printf "%d %d\n", c, r }' "$1" "$2"
}

# CPU ns and times run over SECONDS, summed over the threads: read once a second, so that a thread
# that ends in between (a pool thread expiring) still counts up to its last second, and one that starts
# counts from zero.
task_totals_over() {
    local pid=$1 seconds=$2 tick
    {
        for ((tick = 0; tick <= seconds; ++tick)); do
            task_readings "$pid" "$tick"
            [ "$tick" -lt "$seconds" ] && sleep 1
        done
    } | awk '{ if (!($1 in first)) { first[$1] = $4 == 0 ? $2 " " $3 : "0 0" } last[$1] = $2 " " $3 }
             END { for (t in last) { split(first[t], a); split(last[t], b); cpu += b[1] - a[1]; runs += b[2] - a[2] }
                   printf "%d %d\n", cpu, runs }'
}


# One start: the times from just before exec to the MapNotify of the program's first window and to
# the program's note that the panel's first frame is painted ("-" when it writes none).
measure_start() {
    local events="$E2E_ROOT/map.log" startFile="$E2E_ROOT/start" log="$E2E_ROOT/quorvel.log"
    : >"$events"
    : >"$log"
    stdbuf -oL xev -root -event substructure 2>/dev/null \
        | perl -MTime::HiRes=time -ne 'BEGIN { $| = 1 } printf "%.6f %s", time, $_ if /MapNotify/ .. /override/' \
        >"$events" &
    local watcher=$!
    sleep 0.5 # the watcher selects its events before the program starts
    QT_LOGGING_RULES="quorvel.app.debug=true" \
        perl -MTime::HiRes=time -e 'open(my $f, ">", shift) or die; printf $f "%.6f\n", time; close $f; exec @ARGV' \
        "$startFile" "$quorvel" > >(perl -MTime::HiRes=time -ne 'BEGIN { $| = 1 } printf "%.6f %s", time, $_' >"$log") 2>&1 &
    echo $! >"$E2E_ROOT/pid"
    e2e_wait_for 20 grep -q MapNotify "$events" || e2e_fail "no window was mapped"
    e2e_wait_for 2 grep -q "first frame drawn" "$log"
    local mapped started drawn
    mapped=$(awk '/MapNotify/ { print $1; exit }' "$events")
    drawn=$(awk '/first frame drawn/ { print $1; exit }' "$log")
    started=$(cat "$startFile")
    kill "$watcher" 2>/dev/null
    awk -v a="$started" -v b="$mapped" -v c="$drawn" 'BEGIN { printf "%.1f %s\n", (b - a) * 1000, c == "" ? "-" : sprintf("%.1f", (c - a) * 1000) }'
}

stop_quorvel() {
    QUORVEL_PID=$(cat "$E2E_ROOT/pid")
    kill "$QUORVEL_PID" 2>/dev/null
    e2e_wait_for 10 e2e_gone "$QUORVEL_PID" || kill -KILL "$QUORVEL_PID"
}

starts=()
frames=()
for ((run = 0; run < startRuns; ++run)); do
    read -r mapped drawn < <(measure_start)
    starts+=("$mapped")
    frames+=("$drawn")
    [ "$run" -lt $((startRuns - 1)) ] && stop_quorvel
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "exec -> mapped: median $(median "${starts[@]}") ms of ${startRuns} (${starts[*]})"
echo "exec -> first frame drawn: median $(median "${frames[@]}") ms of ${startRuns} (${frames[*]})"
QUORVEL_PID=$(cat "$E2E_ROOT/pid")
e2e_track "$QUORVEL_PID"

sleep 5 # the launch's deferred work settles
read -r cpu runs < <(task_totals_over "$QUORVEL_PID" "$idleSeconds")
idleCpuPerMinute=$(awk -v c="$cpu" -v s="$idleSeconds" 'BEGIN { printf "%.2f", c / 1e6 * 60 / s }')
idleRunsPerMinute=$(awk -v r="$runs" -v s="$idleSeconds" 'BEGIN { printf "%.0f", r * 60 / s }')
echo "idle: ${idleRunsPerMinute} wakeups and ${idleCpuPerMinute} ms CPU per minute (threads now: $(ls /proc/$QUORVEL_PID/task | wc -l))"

# The notch is centred at the top of the 1440-wide screen; 600 px down is well away from the panel.
shot() { [ -n "${SHOTS:-}" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1.png" 2>/dev/null; return 0; }
xdotool mousemove 720 600
sleep 1
shot collapsed
task_readings "$QUORVEL_PID" >"$E2E_ROOT/hover-start"
t0=$(now)
for ((cycle = 0; cycle < hoverCycles; ++cycle)); do
    xdotool mousemove 720 5
    sleep 1.5
    [ "$cycle" = 0 ] && shot expanded
    xdotool mousemove 720 600
    sleep 1.5
done
t1=$(now)
task_readings "$QUORVEL_PID" >"$E2E_ROOT/hover-end"
read -r cpu runs < <(task_totals_between "$E2E_ROOT/hover-start" "$E2E_ROOT/hover-end")
awk -v cpu="$cpu" -v runs="$runs" -v n="$hoverCycles" -v t="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
    -v idle="$idleCpuPerMinute" 'BEGIN {
        total = cpu / 1e6 / n
        printf "hover: %.2f ms CPU per open+close cycle (%.2f less the idle share), %.0f wakeups per cycle, threads now: ", total, total - idle * t / 60 / n, runs / n }'
ls /proc/"$QUORVEL_PID"/task | wc -l
