# Steps shared by the settings window's end-to-end tests: start the program under a tray, open its
# settings from the tray icon, and read what the window shows. Source it after lib.sh.

SETTINGS_TITLE="Quorvel Settings"
SETTINGS_SHOT=""

# Starts quorvel as a returning user under trayer and waits for its tray icon; sets QUORVEL_PID.
settings_launch() {
    local quorvel=$1
    e2e_make_home
    e2e_start_xvfb
    e2e_start_session_bus
    e2e_returning_user
    SETTINGS_SHOT="$E2E_ROOT/settings.png"
    # Under load the new server may still refuse its first clients; wait until it answers.
    e2e_wait_for 10 settings_display_answers || e2e_fail "the X server does not answer"
    # A white window under everything, so that "not black" around the notch is what is really there.
    e2e_open_event_window 1440x900+0+0 "$E2E_ROOT/below.log"
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
        >"$E2E_ROOT/trayer.log" 2>&1 &
    e2e_track $!
    e2e_wait_for 10 e2e_window_exists '"trayer"' || e2e_fail "trayer did not start"
    xdotool mousemove 200 600
    "$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
    QUORVEL_PID=$!
    e2e_track "$QUORVEL_PID"
    e2e_wait_for 15 settings_tray_icon >/dev/null || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "no tray icon appeared"; }
}

settings_display_answers() {
    xwininfo -root >/dev/null 2>&1
}

# The tray icon's window id, once it is embedded in trayer's panel.
settings_tray_icon() {
    local panel icon
    panel=$(e2e_window_tree | awk '/\("panel" "trayer"\)/ { print $1; exit }')
    [ -n "$panel" ] || return 1
    icon=$(xwininfo -id "$panel" -tree 2>/dev/null | awk '/\("quorvel" "Quorvel"\)/ { print $1; exit }')
    [ -n "$icon" ] && echo "$icon"
}

# The settings window's id once it is mapped.
settings_window() {
    local id
    id=$(e2e_window_tree | awk -v title="\"$SETTINGS_TITLE\":" 'index($0, title) { print $1; exit }')
    [ -n "$id" ] && echo "$id"
}

# The tray icon's panel window once it is mapped.
settings_panel() {
    local id
    id=$(e2e_window_tree | awk 'index($0, "\"Quorvel Menu\":") { print $1; exit }')
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
}

settings_panel_gone() {
    ! settings_panel >/dev/null
}

# Clicks the tray icon with BUTTON (default 1) and waits for its panel; sets SETTINGS_PANEL.
settings_panel_open() {
    local icon
    icon=$(settings_tray_icon) || e2e_fail "the tray icon is gone"
    xdotool mousemove --window "$icon" 6 6 click "${1:-1}"
    e2e_wait_for 10 settings_panel >/dev/null || { e2e_window_tree >&2; e2e_fail "clicking the tray icon opened no panel"; }
    SETTINGS_PANEL=$(settings_panel)
}

# Clicks at X,Y inside the tray icon's panel.
settings_panel_click() {
    xdotool mousemove --window "$SETTINGS_PANEL" "$1" "$2" click 1
}

# Opens the settings window the way a person does, through the tray icon's panel and its
# "Settings…" row (the third row from the panel's bottom); sets SETTINGS_WID.
settings_open() {
    settings_panel_open 1
    local height
    height=$(xwininfo -id "$SETTINGS_PANEL" | awk '/Height:/ { print $2 }')
    settings_panel_click 60 $(( height - 90 ))
    e2e_wait_for 10 settings_window >/dev/null || { e2e_window_tree >&2; e2e_fail "\"Settings…\" opened no settings window"; }
    SETTINGS_WID=$(settings_window)
    # The panel gives way to the window it opened.
    e2e_wait_for 5 settings_panel_gone || settings_fail "the panel stayed over the settings window"
}

# "WIDTHxHEIGHT" of the settings window.
settings_size() {
    xwininfo -id "$SETTINGS_WID" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# Clicks at X,Y inside the settings window.
settings_click() {
    xdotool mousemove --window "$SETTINGS_WID" "$1" "$2" click 1
}

# Presses keys (xdotool names) in the settings window, which has the keyboard focus.
settings_keys() {
    xdotool key --delay 120 "$@"
}

# The centre of tab button N (0 = General) in window coordinates: five 76-wide buttons 4 apart on a
# bar padded 5, centred in the 560-wide window, 14 below its top.
settings_tab_x() { echo $(( (560 - 406) / 2 + 5 + 38 + $1 * 80 )); }
SETTINGS_TAB_Y=42

# Whether the settings window shows the accent blue in the W x H box at X,Y (a few percent of it).
settings_blue_in() {
    import -window "$SETTINGS_WID" "png:$SETTINGS_SHOT" 2>/dev/null || return 1
    [ "$(convert "$SETTINGS_SHOT" -crop "$3x$4+$1+$2" +repage -fx '(b-r)>0.35?1:0' -format '%[fx:mean>0.03?1:0]' info:)" = 1 ]
}

# Whether tab N's title is drawn in the accent blue, as only the selected tab's is.
settings_tab_is_selected() {
    settings_blue_in $(( $(settings_tab_x "$1") - 28 )) 52 56 12
}

# The value of KEY in the preferences file.
settings_preference() {
    sed -n "s/^$1=//p" "$XDG_CONFIG_HOME/Quorvel/Quorvel.ini" | tail -n1
}

settings_preference_is() {
    [ "$(settings_preference "$1")" = "$2" ]
}

# Keeps the last screenshot for a person to look at, then fails.
settings_fail() {
    local kept="${TMPDIR:-/tmp}/quorvel-settings-failure.png"
    import -window root "png:$kept" 2>/dev/null && echo "screenshot kept as $kept" >&2
    tail -n 20 "$E2E_ROOT/stderr" >&2
    e2e_fail "$@"
}

# For each "x,y" argument, 1 if that pixel of a fresh screenshot of the screen is black, else 0.
settings_blackness() {
    local format="" point shot="$E2E_ROOT/screen.png"
    import -window root "png:$shot" 2>/dev/null || return 1
    for point in "$@"; do
        format+="%[fx:(p{$point}.r+p{$point}.g+p{$point}.b)<0.02?1:0]"
    done
    convert "$shot" -format "$format" info: 2>/dev/null
}

# Whether a W x H black notch hangs from the top centre of the 1440-wide screen: black just inside
# each edge, not black just outside them.
settings_notch_is() {
    local w=$1 h=$2
    local left=$(( 720 - w / 2 )) right=$(( 720 + w / 2 - 1 ))
    # The open panel draws its content in the middle; its empty bottom-left stretch is black.
    [ "$(settings_blackness "$(( left + 12 )),$(( h - 16 ))" "$(( left + 1 )),0" "$(( right - 1 )),0" "720,$(( h - 2 ))" \
        "$(( left + 1 )),$(( h / 2 ))" "$(( right - 1 )),$(( h / 2 ))" \
        "720,$(( h + 2 ))" "$(( left - 3 )),$(( h / 2 ))" "$(( right + 3 )),$(( h / 2 ))")" = "111111000" ]
}
