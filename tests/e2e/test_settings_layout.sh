# Choosing the layout from the keyboard: from the General tab the arrow keys reach Appearance, Tab
# walks the page to the layout picker, and Right picks "One at a time". The preferences file then
# holds panelLayout=focused and the width snapped to 520, and the notch opens at 520 x 232.

source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/settings_window.sh"

quorvel=${1:?usage: test_settings_layout.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

settings_launch "$quorvel"
settings_open
e2e_wait_for 5 settings_tab_is_selected 0 || settings_fail "the settings window did not open on General"

settings_keys Right Right
e2e_wait_for 5 settings_tab_is_selected 2 || settings_fail "the arrow keys did not reach the Appearance tab"

# Past Access and About, then the theme picker, eight swatches, the colour well, the glass switch and
# the intensity picker: the fifteenth Tab lands on the layout picker.
settings_keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Right
e2e_wait_for 5 settings_preference_is panelLayout focused \
    || settings_fail "the layout picker did not write panelLayout=focused (file has '$(settings_preference panelLayout)')"
e2e_wait_for 5 settings_preference_is panelWidth 520 \
    || settings_fail "the width did not snap to 520 (file has '$(settings_preference panelWidth)')"

# Out of the notch's way, then the pointer opens the panel at the layout's size.
xdotool windowmove "$SETTINGS_WID" 440 320
xdotool mousemove 720 12
e2e_wait_for 5 settings_notch_is 520 232 || settings_fail "the notch did not open at 520 x 232 for one module at a time"

kill -TERM "$QUORVEL_PID"
e2e_wait_for 5 e2e_gone "$QUORVEL_PID" || e2e_fail "quorvel did not end on SIGTERM"
echo "PASS: keyboard to Appearance → One at a time writes panelLayout=focused and panelWidth=520; the notch opens at 520 x 232"
