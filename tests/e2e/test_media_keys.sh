# The volume keys on a desktop session: with a PulseAudio null sink at 50 % as the default output,
# the volume-up key raises it to 56 % and the readout widens the notch; the mute key mutes; a change
# another program makes (pactl) shows the readout too. The keys reach the program through its grabs,
# pressed with xdotool as a keyboard would.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_media_keys.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
unset PULSE_SERVER
e2e_start_xvfb
e2e_start_session_bus

# The sound server the program finds in the user's runtime folder, as on a desktop.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no --disable-shm=yes \
    --load="module-native-protocol-unix auth-anonymous=1" --load="module-null-sink sink_name=nullsink" \
    >"$E2E_ROOT/pulseaudio.log" 2>&1 &
e2e_track $!
e2e_wait_for 10 pactl info >/dev/null 2>&1 || { cat "$E2E_ROOT/pulseaudio.log" >&2; e2e_fail "pulseaudio did not start"; }
pactl set-default-sink nullsink
pactl set-sink-volume nullsink 50%
pactl set-sink-mute nullsink 0

e2e_open_event_window 1440x900+0+0 "$E2E_ROOT/below.log"
e2e_returning_user

shot="$E2E_ROOT/screen.png"
# For each "x,y" argument, 1 if that pixel of a fresh screenshot is black, else 0, in one pass.
blackness() {
    import -window root "png:$shot" 2>/dev/null || return 1
    local format="" point
    for point in "$@"; do
        format+="%[fx:(p{$point}.r+p{$point}.g+p{$point}.b)<0.02?1:0]"
    done
    convert "$shot" -format "$format" info: 2>/dev/null
}
# At rest the notch is a 240 wide black strip (600 to 839) with nothing drawn on it.
notch_at_rest() { [ "$(blackness 720,3 590,3 850,3 620,16 770,16)" = "10011" ]; }
# The readout draws its white symbol and level bar on the notch, inside the strip the notch has at
# rest, whichever width its peek takes.
readout_brightness() {
    import -window root "png:$shot" 2>/dev/null || return 1
    convert "$shot" -crop 230x20+605+6 -colorspace Gray -format "%[fx:maxima]" info: 2>/dev/null
}
readout_shown() { awk -v b="$(readout_brightness)" 'BEGIN { exit !(b > 0.6) }'; }
describe() {
    cp "$shot" "${TMPDIR:-/tmp}/quorvel-media-keys-failure.png" 2>/dev/null
    echo "screenshot kept as ${TMPDIR:-/tmp}/quorvel-media-keys-failure.png" >&2
    cat "$E2E_ROOT/stderr" >&2
}
volume_is() { pactl get-sink-volume nullsink | grep -q " $1% "; }
muted() { pactl get-sink-mute nullsink | grep -q yes; }
program_connected() { pactl list clients | grep -q 'application.name = "Quorvel"'; }

xdotool mousemove 720 600
"$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
pid=$!
e2e_track "$pid"
e2e_wait_for 15 notch_at_rest || { describe; e2e_fail "no notch at rest"; }
e2e_wait_for 10 program_connected || { describe; e2e_fail "quorvel did not connect to the sound server"; }

xdotool key XF86AudioRaiseVolume
e2e_wait_for 5 volume_is 56 || { pactl get-sink-volume nullsink >&2; e2e_fail "the volume-up key did not raise 50 % to 56 %"; }
e2e_wait_for 5 readout_shown || { describe; e2e_fail "no readout beside the notch after the volume-up key"; }
# It goes 1.5 s after the last key.
e2e_wait_for 5 notch_at_rest || { describe; e2e_fail "the readout did not go away"; }

xdotool key XF86AudioMute
e2e_wait_for 5 muted || e2e_fail "the mute key did not mute"
e2e_wait_for 5 readout_shown || { describe; e2e_fail "no readout after the mute key"; }
e2e_wait_for 5 notch_at_rest || { describe; e2e_fail "the readout did not go away after muting"; }

pactl set-sink-volume nullsink 30%
e2e_wait_for 5 readout_shown || { describe; e2e_fail "no readout after another program changed the volume"; }

kill -TERM "$pid"
e2e_wait_for 5 e2e_gone "$pid" || e2e_fail "quorvel did not end on SIGTERM"
echo "PASS: volume-up 50 % -> 56 % with the readout, mute key mutes, a pactl change shows the readout"
