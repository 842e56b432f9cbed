# End-to-end tests under a real Wayland compositor, headless, with XWayland. Source it after lib.sh,
# call e2e_make_home, then:
#   e2e_wl_start_sway [WxH]    sway on a headless output (default 1440x900), run as a throw-away user
#                              made for this test (sway refuses root) and removed at exit.
#   e2e_wl_start_kwin [WxH]    KWin on a virtual output; needs the test's session bus first
#                              (e2e_start_session_bus).
#     Both export WAYLAND_DISPLAY (an absolute socket path), DISPLAY (the XWayland server, open to
#     root, who runs the program under test), QT_QPA_PLATFORM=xcb, E2E_WL_COMPOSITOR (sway | kwin)
#     and E2E_WL_SIZE; sway also SWAYSOCK, KWin XDG_CURRENT_DESKTOP=KDE. Where a compositor cannot run they exit 77 (ctest: skipped)
#     with one line saying why.
#   e2e_wl_start_input         the test's pointer and (KWin) keyboard: a headless seat has none, and
#                              without one no client gets pointer events. Start it before any client.
#   e2e_wl_input COMMAND       "move X Y", "click X Y", "down", "up"; returns once the compositor has it.
#   e2e_wl_open_client LOG     a native Wayland window (wev) over the whole output that logs its pointer
#                              and key events to LOG.
#   e2e_wl_type TEXT           types lowercase letters into the Wayland client that has the keyboard.
#   e2e_wl_screenshot FILE     a PNG of the whole output through the compositor (sway: grim; KWin: its
#                              ScreenShot2 interface, with its permission check off).
#   e2e_wl_on_each_compositor SCRIPT ARGS...   at the top of a test meant for every compositor: runs
#                              SCRIPT once per compositor (E2E_WL_ON=sway, then kwin) and exits with the
#                              outcome of all (skipped only where every one skipped); inside a run it
#                              returns, and e2e_wl_start starts the compositor E2E_WL_ON names.
# Example: tests/e2e/test_wayland_harness.sh.

E2E_WL_USER=""
E2E_WL_DIR=""
E2E_WL_INPUT_FD=""
E2E_WL_INPUT_LOG=""
E2E_WL_INPUT_SENT=0
E2E_WL_COMPOSITOR=""

e2e_wl_skip() {
    echo "SKIP: $*"
    exit 77
}

e2e_wl_cleanup() {
    if [ -n "$E2E_WL_INPUT_FD" ]; then
        eval "exec $E2E_WL_INPUT_FD>&-"
    fi
    e2e_cleanup
    [ -n "$E2E_WL_USER" ] || return 0
    local tries=0
    # userdel fails while a parallel test holds the passwd lock or the compositor is still going.
    until userdel "$E2E_WL_USER" 2>/dev/null || ! id "$E2E_WL_USER" >/dev/null 2>&1; do
        tries=$(( tries + 1 ))
        [ "$tries" -ge 50 ] && { echo "could not remove the test user $E2E_WL_USER" >&2; break; }
        sleep 0.1
    done
}
trap e2e_wl_cleanup EXIT

e2e_wl_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || e2e_wl_skip "$tool is not installed (scripts/setup.sh installs it)"
    done
}

# A folder for the compositor's socket and state, reachable by its user below the test's root.
e2e_wl_make_dir() {
    [ -n "$E2E_ROOT" ] || e2e_make_root
    chmod 711 "$E2E_ROOT"
    E2E_WL_DIR="$E2E_ROOT/wayland"
    mkdir -p "$E2E_WL_DIR"
    chmod 700 "$E2E_WL_DIR"
}

e2e_wl_make_user() {
    [ "$(id -u)" -eq 0 ] || e2e_wl_skip "not root: cannot make a user to run sway as"
    e2e_wl_require useradd userdel runuser
    local name="qvwl$$" tries=0
    until useradd -M -N -d "$E2E_WL_DIR" -s /usr/sbin/nologin "$name" 2>"$E2E_ROOT/useradd.err"; do
        tries=$(( tries + 1 ))
        if [ "$tries" -ge 50 ]; then
            cat "$E2E_ROOT/useradd.err" >&2
            e2e_fail "could not make a user for the compositor"
        fi
        sleep 0.1
    done
    E2E_WL_USER=$name
}

e2e_wl_file_not_empty() {
    [ -s "$1" ]
}

# The compositor's start-up command writes the XWayland display into $E2E_WL_DIR/display.
e2e_wl_await_display() {
    local name=$1 log=$2
    if ! e2e_wait_for 30 e2e_wl_file_not_empty "$E2E_WL_DIR/display"; then
        cat "$log" >&2
        e2e_fail "$name with XWayland did not start"
    fi
    export DISPLAY
    DISPLAY=$(cat "$E2E_WL_DIR/display")
    local socket
    socket=$(find "$E2E_WL_DIR" -maxdepth 1 -type s -name 'wayland-*' | head -n1)
    [ -n "$socket" ] || e2e_fail "$name made no Wayland socket"
    export WAYLAND_DISPLAY=$socket
    export QT_QPA_PLATFORM=xcb
}

e2e_wl_start_sway() {
    local size=${1:-1440x900}
    e2e_wl_require sway Xwayland swaymsg grim wev wtype xhost
    e2e_wl_make_dir
    e2e_wl_make_user
    chown "$E2E_WL_USER" "$E2E_WL_DIR"
    # XWayland admits only its own user: the start-up line opens it to root, then says which display
    # it is.
    cat >"$E2E_ROOT/sway.config" <<EOF
output HEADLESS-1 mode $size position 0 0 bg #808080 solid_color
xwayland force
default_border none
exec sh -c 'xhost +si:localuser:root >/dev/null && echo "\$DISPLAY" >"\$XDG_RUNTIME_DIR/display.part" && mv "\$XDG_RUNTIME_DIR/display.part" "\$XDG_RUNTIME_DIR/display"'
EOF
    chmod 644 "$E2E_ROOT/sway.config"
    runuser -u "$E2E_WL_USER" -- env -i PATH=/usr/bin:/bin HOME="$E2E_WL_DIR" XDG_RUNTIME_DIR="$E2E_WL_DIR" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
        sway -c "$E2E_ROOT/sway.config" >"$E2E_ROOT/sway.log" 2>&1 &
    e2e_track $!
    e2e_wl_await_display sway "$E2E_ROOT/sway.log"
    export SWAYSOCK
    SWAYSOCK=$(find "$E2E_WL_DIR" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n1)
    export E2E_WL_COMPOSITOR=sway E2E_WL_SIZE=$size
}

e2e_wl_start_kwin() {
    local size=${1:-1440x900}
    e2e_wl_require kwin_wayland Xwayland wev
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_fail "start the session bus before KWin"
    e2e_wl_make_dir
    # Debian gives kwin_wayland a file capability, which a container without it in its bounding set
    # refuses to exec; a copy has none.
    cp /usr/bin/kwin_wayland "$E2E_ROOT/kwin_wayland"
    # The test client covers the output, as sway's tiling does.
    cat >"$XDG_CONFIG_HOME/kwinrulesrc" <<EOF
[General]
count=1
rules=1

[1]
Description=test client
wmclass=wev
wmclassmatch=1
position=0,0
positionrule=2
size=${size/x/,}
sizerule=2
noborder=true
noborderrule=2
EOF
    # Without permission checks KWin offers its fake input to the test's input tool and screenshots
    # to any client of the session bus.
    env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$E2E_WL_DIR" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        "$E2E_ROOT/kwin_wayland" --virtual --xwayland --socket wayland-kwin --width "${size%x*}" \
        --height "${size#*x}" --no-lockscreen --no-kactivities \
        "sh -c 'echo \"\$DISPLAY\" >$E2E_WL_DIR/display.part && mv $E2E_WL_DIR/display.part $E2E_WL_DIR/display'" \
        >"$E2E_ROOT/kwin.log" 2>&1 &
    e2e_track $!
    e2e_wl_await_display KWin "$E2E_ROOT/kwin.log"
    # What a Plasma session tells its programs.
    export XDG_CURRENT_DESKTOP=KDE
    export E2E_WL_COMPOSITOR=kwin E2E_WL_SIZE=$size
}

e2e_wl_input_answered() {
    grep -Eq "^(ok|failed) $E2E_WL_INPUT_SENT\\b" "$E2E_WL_INPUT_LOG"
}

e2e_wl_input_ready() {
    grep -q '^ready' "$E2E_WL_INPUT_LOG"
}

e2e_wl_start_input() {
    local tool=${QUORVEL_WAYLAND_INPUT:-}
    [ -x "$tool" ] || e2e_fail "no test input tool (ctest sets QUORVEL_WAYLAND_INPUT)"
    E2E_WL_INPUT_LOG="$E2E_ROOT/input.log"
    mkfifo "$E2E_ROOT/input.fifo"
    "$tool" <"$E2E_ROOT/input.fifo" >"$E2E_WL_INPUT_LOG" 2>&1 &
    e2e_track $!
    exec {E2E_WL_INPUT_FD}>"$E2E_ROOT/input.fifo"
    if ! e2e_wait_for 10 e2e_wl_input_ready; then
        cat "$E2E_WL_INPUT_LOG" >&2
        e2e_fail "the test input tool did not start"
    fi
    if [ "$E2E_WL_COMPOSITOR" = sway ]; then
        # A keyboard that stays: each wtype brings its own, and a seat that gains its first keyboard
        # makes clients bind a new one, which can miss the keys sent at once.
        wtype -s 3600000 >"$E2E_ROOT/keyboard.log" 2>&1 &
        e2e_track $!
    fi
}

e2e_wl_input() {
    E2E_WL_INPUT_SENT=$(( E2E_WL_INPUT_SENT + 1 ))
    echo "$*" >&"$E2E_WL_INPUT_FD"
    if ! e2e_wait_for 10 e2e_wl_input_answered || grep -q "^failed $E2E_WL_INPUT_SENT\\b" "$E2E_WL_INPUT_LOG"; then
        cat "$E2E_WL_INPUT_LOG" >&2
        e2e_fail "the test input tool did not carry out: $*"
    fi
}

e2e_wl_client_configured() {
    grep -q 'xdg_toplevel] configure: width: [1-9]' "$1"
}

e2e_wl_open_client() {
    local log=$1
    stdbuf -oL wev >"$log" 2>"$log.err" &
    e2e_track $!
    if ! e2e_wait_for 10 e2e_wl_client_configured "$log"; then
        cat "$log" "$log.err" >&2
        e2e_fail "the Wayland client did not appear"
    fi
}

e2e_wl_type() {
    if [ "$E2E_WL_COMPOSITOR" = sway ]; then
        wtype "$1" || e2e_fail "could not type into the compositor"
        return
    fi
    # evdev codes of the letters, by their place on a US keyboard
    local codes="a30 b48 c46 d32 e18 f33 g34 h35 i23 j36 k37 l38 m50 n49 o24 p25 q16 r19 s31 t20 u22 v47 w17 x45 y21 z44"
    local i letter code
    for (( i = 0; i < ${#1}; i++ )); do
        letter=${1:i:1}
        code=$(tr ' ' '\n' <<<"$codes" | sed -n "s/^$letter//p")
        [ -n "$code" ] || e2e_fail "e2e_wl_type types lowercase letters only, not '$letter'"
        e2e_wl_input key "$code"
    done
}

e2e_wl_screenshot() {
    if [ "$E2E_WL_COMPOSITOR" = sway ]; then
        grim "$1" || e2e_fail "no screenshot from sway"
    else
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/wayland/kwin_screenshot.py" "$1" "${E2E_WL_SIZE%x*}" \
            "${E2E_WL_SIZE#*x}" || e2e_fail "no screenshot from KWin"
    fi
}

e2e_wl_on_each_compositor() {
    [ -n "${E2E_WL_ON:-}" ] && return 0
    local script=$1 compositor status failed=0 ran=0
    shift
    for compositor in sway kwin; do
        echo "--- on $compositor"
        E2E_WL_ON=$compositor bash "$script" "$@"
        status=$?
        case $status in
        0) ran=$(( ran + 1 )) ;;
        77) ;;
        *) failed=1 ;;
        esac
    done
    [ "$failed" -eq 0 ] || exit 1
    [ "$ran" -gt 0 ] || exit 77
    exit 0
}

e2e_wl_start() {
    case ${E2E_WL_ON:-} in
    sway) e2e_wl_start_sway "$@" ;;
    kwin) e2e_wl_start_kwin "$@" ;;
    *) e2e_fail "E2E_WL_ON names no compositor (sway or kwin)" ;;
    esac
}
