# Shared helpers for the end-to-end tests: a private X server, a throw-away HOME, a private session
# bus, and cleanup of everything started. Source it, then call the e2e_* functions.

set -u

E2E_PIDS=()
E2E_ROOT=""

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${E2E_PIDS[@]}"; do
        e2e_wait_for 5 e2e_gone "$pid" || kill -KILL "$pid" 2>/dev/null
    done
    [ -n "$E2E_ROOT" ] && rm -rf "$E2E_ROOT"
}
trap e2e_cleanup EXIT

# Remembers a process for cleanup.
e2e_track() {
    E2E_PIDS+=("$1")
}

e2e_gone() {
    ! kill -0 "$1" 2>/dev/null
}

# e2e_wait_for SECONDS COMMAND...: runs COMMAND until it succeeds or SECONDS pass. It waits for
# something real (a process, a window), checking ten times a second.
e2e_wait_for() {
    local limit=$(( $1 * 10 ))
    shift
    local tries=0
    until "$@"; do
        tries=$(( tries + 1 ))
        [ "$tries" -ge "$limit" ] && return 1
        sleep 0.1
    done
}

# A folder for this test's files, removed at exit.
e2e_make_root() {
    E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-e2e.XXXXXX") || e2e_fail "no temporary folder"
}

# A throw-away HOME with its own XDG folders; the runtime folder is private (mode 700).
e2e_make_home() {
    [ -n "$E2E_ROOT" ] || e2e_make_root
    export HOME="$E2E_ROOT/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$E2E_ROOT/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

e2e_file_not_empty() {
    [ -s "$1" ]
}

# Starts Xvfb on the first free display (it picks the number itself) and exports DISPLAY.
e2e_start_xvfb() {
    [ -n "$E2E_ROOT" ] || e2e_make_root
    local numberFile="$E2E_ROOT/display"
    : > "$numberFile"
    Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$numberFile" \
        >"$E2E_ROOT/xvfb.log" 2>&1 &
    e2e_track $!
    e2e_wait_for 10 e2e_file_not_empty "$numberFile" || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$numberFile")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# Starts a private session bus and exports its address.
e2e_start_session_bus() {
    local output
    output=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) \
        || e2e_fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$output")
    e2e_track "$(sed -n 2p <<<"$output")"
}

# The window tree of the private display.
e2e_window_tree() {
    xwininfo -root -tree 2>/dev/null
}

e2e_window_exists() {
    e2e_window_tree | grep -q -- "$1"
}

# Preferences of a returning user (welcome seen, release note of this version seen), so no window of
# the program's own covers the screen. Call after e2e_make_home.
e2e_returning_user() {
    mkdir -p "$XDG_CONFIG_HOME/Quorvel"
    printf '[General]\nhasSeenWelcome=true\nlastSeenVersion=0.9.0\ncheckForUpdates=false\n' \
        >"$XDG_CONFIG_HOME/Quorvel/Quorvel.ini"
}

# Opens an xev window at GEOMETRY that writes the events of EVENT_MASK (empty: the default set) to
# LOG, and waits until the X server shows it.
e2e_open_event_window() {
    local geometry=$1 log=$2 mask=${3:-}
    if [ -n "$mask" ]; then
        stdbuf -oL xev -geometry "$geometry" -event "$mask" >"$log" 2>"$log.err" &
    else
        stdbuf -oL xev -geometry "$geometry" >"$log" 2>"$log.err" &
    fi
    e2e_track $!
    if ! e2e_wait_for 20 e2e_window_exists '"Event Tester"'; then
        cat "$log.err" "$E2E_ROOT/xvfb.log" >&2
        e2e_window_tree >&2
        e2e_fail "the event window did not appear"
    fi
}

# True once a window of the program's class exists on the private display.
e2e_quorvel_window_exists() {
    e2e_window_exists '("quorvel" "Quorvel")'
}
