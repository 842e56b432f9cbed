# The settings window as a person meets it: clicking the tray icon opens "Quorvel Settings" at
# 560 x 640 on the General tab; the pointer picks the Modules tab, and switching "Now Playing" off
# there writes showMedia=false to the preferences file at once.

source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/settings_window.sh"

quorvel=${1:?usage: test_settings_window.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

settings_launch "$quorvel"
settings_open

size=$(settings_size)
[ "$size" = "560x640" ] || settings_fail "the settings window is $size, not 560x640"
e2e_wait_for 5 settings_tab_is_selected 0 || settings_fail "the settings window did not open on General"
for tab in 1 2 3 4; do
    settings_tab_is_selected "$tab" && settings_fail "tab $tab is drawn selected beside General"
done

settings_click "$(settings_tab_x 1)" "$SETTINGS_TAB_Y"
e2e_wait_for 5 settings_tab_is_selected 1 || settings_fail "clicking Modules did not select it"
settings_tab_is_selected 0 && settings_fail "General still drawn selected after choosing Modules"

settings_preference_is showMedia false && e2e_fail "showMedia was already false before the switch"
# "Now Playing" is the first row of the page; its switch sits at the row's trailing edge. The page
# slides in when its tab is picked: the click waits for the switch's blue track to be in place.
e2e_wait_for 5 settings_blue_in 481 120 6 12 || settings_fail "the Now Playing switch is not where it belongs"
settings_click 495 126
e2e_wait_for 5 settings_preference_is showMedia false \
    || settings_fail "switching Now Playing off did not write showMedia=false (file has '$(settings_preference showMedia)')"

kill -TERM "$QUORVEL_PID"
e2e_wait_for 5 e2e_gone "$QUORVEL_PID" || e2e_fail "quorvel did not end on SIGTERM"
settings_preference_is showMedia false || e2e_fail "showMedia did not stay false"

echo "PASS: the tray icon opens the 560 x 640 settings on General; Modules → Now Playing off writes showMedia=false"
