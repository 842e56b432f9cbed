#!/usr/bin/env bash
# A media player playing a track with artwork, seen the way a person sees it: a fake MPRIS player on
# the private session bus plays a track whose cover is pure green; the real adapter reports it and
# the collapsed notch shows the media strip, the cover's thumbnail on the left and the equaliser
# (tinted with the cover's green) on the right. When the player quits, the strip goes.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_media_strip.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"
source_dir=${QUORVEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
e2e_open_event_window 1440x900+0+0 "$E2E_ROOT/below.log"
e2e_returning_user

cover="$E2E_ROOT/cover.png"
convert -size 64x64 xc:'#00ff00' "PNG24:$cover" || e2e_fail "could not draw the cover"

# The player reads its commands from a pipe that this script holds open.
mkfifo "$E2E_ROOT/player.in"
/usr/bin/python3 "$source_dir/tests/support/fake-mpris-player.py" e2eplayer org.gnome.Rhythmbox3 \
    <"$E2E_ROOT/player.in" >"$E2E_ROOT/player.out" 2>&1 &
e2e_track $!
exec 3>"$E2E_ROOT/player.in"
player_ready() { grep -q '^ready' "$E2E_ROOT/player.out"; }
e2e_wait_for 15 player_ready || { cat "$E2E_ROOT/player.out" >&2; e2e_fail "the fake player did not start"; }
printf '%s\n' "{\"metadata\": {\"xesam:title\": \"Green Onions\", \"xesam:artist\": [\"Booker T. & the M.G.'s\"],
  \"mpris:length\": 175000000, \"mpris:trackid\": \"/e2e/track/1\", \"mpris:artUrl\": \"file://$cover\"}}" \
    | tr -d '\n' >&3
printf '\n{"status": "Playing", "position": 20000000}\n' >&3

shot="$E2E_ROOT/screen.png"
# Green pixels in a W x 40 band at the top, from x = LEFT.
green_pixels() {
    convert "$shot" -crop "$2x40+$1+0" +repage -fuzz 15% -fill black +opaque '#00ff00' \
        -fill white -opaque '#00ff00' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# The thumbnail (15 x 15) left of the centre, the equaliser's bars right of it.
strip_shows() {
    import -window root "png:$shot" 2>/dev/null || return 1
    [ "$(green_pixels 480 240)" -ge 150 ] && [ "$(green_pixels 720 240)" -ge 20 ]
}
strip_gone() {
    import -window root "png:$shot" 2>/dev/null || return 1
    [ "$(green_pixels 400 640)" -eq 0 ]
}
describe() {
    cp "$shot" "${TMPDIR:-/tmp}/quorvel-media-strip-failure.png" 2>/dev/null
    echo "screenshot kept as ${TMPDIR:-/tmp}/quorvel-media-strip-failure.png" >&2
    cat "$E2E_ROOT/stderr" >&2
}

xdotool mousemove 720 600
"$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
e2e_track $!

e2e_wait_for 30 strip_shows || { describe; e2e_fail "the collapsed notch shows no media strip for the playing track"; }

printf '{"quit": true}\n' >&3
e2e_wait_for 15 strip_gone || { describe; e2e_fail "the media strip stayed after the player quit"; }

echo "PASS: the playing track's strip showed on the collapsed notch and went with the player"
