# The notch surface as a person sees it on a screen without a camera notch: a 240 x 32 black notch
# hanging from the top centre, opening into the 680 x 208 panel when the pointer reaches it, and
# closing again once the pointer has left. Seen twice: on bare Xvfb, where no compositor runs and the
# window takes the silhouette's shape, and under xcompmgr, where the translucent window is blended.
# Either way the white window below must show around the notch.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_notch_surface.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus

# A white window under the panel, so that "not black" around the notch is what is really there.
e2e_open_event_window 1440x900+0+0 "$E2E_ROOT/below.log"

e2e_returning_user

shot="$E2E_ROOT/screen.png"
screenshot() {
    import -window root "png:$shot" 2>/dev/null
}
# For each "x,y" argument, 1 if that pixel of the last screenshot is black, else 0, in one pass.
blackness() {
    local format="" point
    for point in "$@"; do
        format+="%[fx:(p{$point}.r+p{$point}.g+p{$point}.b)<0.02?1:0]"
    done
    convert "$shot" -format "$format" info: 2>/dev/null
}
# A W x H black notch centred on x = 720 and touching the top: black just inside each edge, below the
# content in the middle (the open panel draws its modules over the centre) and in
# the square top corners; not black just outside each edge nor in the rounded bottom corners.
notch_is() {
    local w=$1 h=$2
    local left=$(( 720 - w / 2 )) right=$(( 720 + w / 2 - 1 ))
    screenshot || return 1
    [ "$(blackness "720,$(( h - 6 ))" "$(( left + 1 )),0" "$(( right - 1 )),0" "720,$(( h - 2 ))" \
        "$(( left + 1 )),$(( h / 2 ))" "$(( right - 1 )),$(( h / 2 ))" \
        "720,$(( h + 2 ))" "$(( left - 3 )),$(( h / 2 ))" "$(( right + 3 )),$(( h / 2 ))" \
        "$left,$(( h - 1 ))" "$right,$(( h - 1 ))")" = "11111100000" ]
}
describe() {
    cp "$shot" "${TMPDIR:-/tmp}/quorvel-notch-surface-failure.png" 2>/dev/null
    echo "screenshot kept as ${TMPDIR:-/tmp}/quorvel-notch-surface-failure.png" >&2
}

# One launch: the notch at rest, opened by the pointer, closed after it leaves. $1 names the setting.
scenario() {
    local setting=$1
    # Keep the pointer away from the notch until the test moves it there.
    xdotool mousemove 720 600

    "$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
    local pid=$!
    e2e_track "$pid"

    if ! e2e_wait_for 15 notch_is 240 32; then
        describe
        cat "$E2E_ROOT/stderr" >&2
        e2e_fail "$setting: no 240 x 32 black notch at the top centre"
    fi

    xdotool mousemove 720 12
    if ! e2e_wait_for 5 notch_is 680 208; then
        describe
        e2e_fail "$setting: the notch did not open into the 680 x 208 panel under the pointer"
    fi

    # Moving within the open panel keeps it open.
    xdotool mousemove 500 150
    e2e_wait_for 1 false
    notch_is 680 208 || { describe; e2e_fail "$setting: the panel closed while the pointer was still over it"; }

    xdotool mousemove 720 600
    if ! e2e_wait_for 5 notch_is 240 32; then
        describe
        e2e_fail "$setting: the panel did not close after the pointer left"
    fi

    kill -TERM "$pid"
    e2e_wait_for 5 e2e_gone "$pid" || e2e_fail "$setting: quorvel did not end on SIGTERM"
}

scenario "without a compositor"

xcompmgr >"$E2E_ROOT/xcompmgr.log" 2>&1 &
e2e_track $!
# Its selection-owner window shows that it holds the compositing-manager selection.
e2e_wait_for 5 e2e_window_exists '"xcompmgr"' || e2e_fail "xcompmgr did not start"
scenario "with a compositor"

echo "PASS: 240 x 32 notch at the top centre, opens to 680 x 208 under the pointer, closes after it leaves, with and without a compositor"
