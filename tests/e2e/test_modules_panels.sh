# The module panes in the running program, as a person uses them, on a screen without a camera notch:
# - "One at a time" with every module on: the panel opens at 520 x 232 with a row of five pills, the
#   first lit; clicking the third lights it instead;
# - the clipboard alone: two texts copied by another program (xclip) show as two rows, newest first;
#   clicking the older one lights it and puts its text back on the clipboard;
# - the timer alone: the "1 min" chip starts a countdown whose ring shows in the accent colour, and once
#   the pointer leaves, the collapsed notch shows the countdown beside it.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_modules_panels.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"
command -v xclip >/dev/null || e2e_fail "xclip is missing (scripts/setup.sh installs it)"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
# A white window under the panel, so the panel's black edges can be told from the background.
e2e_open_event_window 1440x900+0+0 "$E2E_ROOT/below.log"

shot="$E2E_ROOT/screen.png"
screenshot() { import -window root "png:$shot" 2>/dev/null; }
# The grey level (0-255) of each "x,y" of the last screenshot, space separated.
grey() {
    local format="" point
    for point in "$@"; do format+="%[fx:round(255*(p{$point}.r+p{$point}.g+p{$point}.b)/3)] "; done
    convert "$shot" -format "$format" info: 2>/dev/null
}
keep() {
    cp "$shot" "${TMPDIR:-/tmp}/quorvel-modules-$1.png" 2>/dev/null
    echo "screenshot kept as ${TMPDIR:-/tmp}/quorvel-modules-$1.png" >&2
}

pid=""
launch() { # preferences lines...
    e2e_returning_user
    printf '%s\n' "$@" >>"$XDG_CONFIG_HOME/Quorvel/Quorvel.ini"
    xdotool mousemove 720 600
    "$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
    pid=$!
    e2e_track "$pid"
    e2e_wait_for 15 e2e_quorvel_window_exists || e2e_fail "no notch window"
    sleep 1
}
quit() {
    kill -TERM "$pid"
    e2e_wait_for 5 e2e_gone "$pid" || e2e_fail "quorvel did not end on SIGTERM"
}
open_panel() {
    xdotool mousemove 720 8
    sleep 0.2
    xdotool mousemove 720 20
    sleep 1.5 # the spring settles
}

# 1. One at a time, every module on ------------------------------------------------------------------
launch "panelLayout=focused" "panelWidth=520"
open_panel
left=460; right=979; h=232
screenshot
edges=$(grey "$(( left + 1 )),1" "$(( right - 1 )),1" "$(( left + 1 )),$(( h / 2 ))" "$(( right - 1 )),$(( h / 2 ))" \
    "720,$(( h - 2 ))" "720,$(( h + 3 ))" "$(( left - 3 )),$(( h / 2 ))" "$(( right + 3 )),$(( h / 2 ))")
read -r a b c d e f g k <<<"$edges"
if ! [ "$a" -lt 10 ] && [ "$b" -lt 10 ] && [ "$c" -lt 10 ] && [ "$d" -lt 10 ] && [ "$e" -lt 10 ] \
    && [ "$f" -gt 200 ] && [ "$g" -gt 200 ] && [ "$k" -gt 200 ]; then
    keep focused; e2e_fail "the focused panel is not 520 x 232 (edge samples: $edges)"
fi
# The pills: 34 x 22 capsules 4 apart, centred; the lit one is white at 14 % on black. Find their row.
pill_x=(644 682 720 758 796)
lit_pill() { # prints the index of the lit pill on row $1, or nothing
    local samples i
    samples=$(grey $(for x in "${pill_x[@]}"; do echo "$(( x - 12 )),$1"; done))
    i=0
    for s in $samples; do
        [ "$s" -ge 25 ] && [ "$s" -le 50 ] && echo "$i"
        i=$(( i + 1 ))
    done
}
pill_row=""
for y in $(seq 180 228); do
    if [ "$(lit_pill "$y" | tr -d '\n')" = "0" ]; then pill_row=$y; break; fi
done
[ -n "$pill_row" ] || { keep pills; e2e_fail "no row of five pills with the first one lit"; }
xdotool mousemove "${pill_x[2]}" "$pill_row" click 1
sleep 1
screenshot
[ "$(lit_pill "$pill_row" | tr -d '\n')" = "2" ] || { keep pill-click; e2e_fail "clicking the third pill did not switch to it"; }
quit

# 2. The clipboard alone ---------------------------------------------------------------------------
launch "panelLayout=focused" "panelWidth=520" "showMedia=false" "showCalendar=false" "showShelf=false" "showTimer=false"
printf 'alpha one' | xclip -selection clipboard
sleep 1.5 # the history polls every 0.6 s
printf 'beta two' | xclip -selection clipboard
sleep 1.5
open_panel
screenshot
# Rows are white at 4 % (grey about 10) on black; find their runs down the middle of the panel.
rows=()
run_start=""
for y in $(seq 40 225); do
    v=$(grey "900,$y")
    if [ "$v" -ge 6 ] && [ "$v" -le 16 ]; then
        [ -z "$run_start" ] && run_start=$y
    else
        if [ -n "$run_start" ] && [ $(( y - run_start )) -ge 15 ]; then rows+=("$(( (run_start + y) / 2 ))"); fi
        run_start=""
    fi
done
[ "${#rows[@]}" -eq 2 ] || { keep clipboard; e2e_fail "expected two clipboard rows, found ${#rows[@]}"; }
xdotool mousemove 900 "${rows[1]}" click 1
sleep 0.3
screenshot
lit=$(grey "900,${rows[1]}")
[ "$lit" -ge 35 ] || { keep copied; e2e_fail "the clicked row did not light up as Copied (grey $lit)"; }
[ "$(xclip -o -selection clipboard)" = "alpha one" ] || e2e_fail "the clipboard holds '$(xclip -o -selection clipboard)', not the row's text"
quit

# 3. The timer alone -----------------------------------------------------------------------------------
launch "panelLayout=focused" "panelWidth=520" "showMedia=false" "showCalendar=false" "showShelf=false" "showClipboard=false"
open_panel
screenshot
# The chips are white at 9 % (grey about 23): the first run from the left on some row is "1 min".
chip=""
for y in $(seq 80 200 | awk 'NR % 2'); do
    line=$(convert "$shot" -crop "520x1+460+$y" -colorspace gray -depth 8 txt:- 2>/dev/null \
        | awk -F'[,: ]+' 'NR > 1 { v = $0; sub(/.*gray\(/, "", v); sub(/\).*/, "", v); print $1, int(v) }')
    x=$(awk '$2 >= 18 && $2 <= 30 { n++; if (n == 6) { print $1 + 460 - 3; exit } } $2 < 18 || $2 > 30 { n = 0 }' <<<"$line")
    if [ -n "$x" ]; then chip="$(( x + 6 )) $y"; break; fi
done
[ -n "$chip" ] || { keep chips; e2e_fail "no preset chip found"; }
read -r cx cy <<<"$chip"
xdotool mousemove "$cx" "$cy" click 1
sleep 3 # past the first 2.4 % of the minute, where the arc is still hidden
screenshot
blue=$(convert "$shot" -crop 520x232+460+0 -fx '(b > 0.8 && r < 0.45) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
[ "${blue:-0}" -gt 30 ] || { keep ring; e2e_fail "no accent-coloured ring after starting the countdown ($blue pixels)"; }
xdotool mousemove 720 600
sleep 1.5
screenshot
# Collapsed again: 240 x 32, with the countdown's white text right of the middle.
bright=$(convert "$shot" -crop 100x24+740+4 -fx '(r > 0.7 && g > 0.7 && b > 0.7) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
[ "$(grey "720,40")" -gt 200 ] || { keep collapsed; e2e_fail "the panel did not close"; }
[ "${bright:-0}" -gt 10 ] || { keep countdown; e2e_fail "the collapsed notch shows no countdown ($bright white pixels)"; }
quit

echo "PASS: focused panel 520 x 232 with pills that switch; xclip copies listed and copied back; a one-minute countdown with its ring and its collapsed readout"
