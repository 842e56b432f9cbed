# The open panel in its default "columns" layout, as a person sees it: hovering the notch opens the
# 680 x 208 panel with the header row (the time on the left, keep-awake and settings on the right)
# and the enabled modules below it (the media tile, the week strip). The keep-awake button takes a
# screen-saver inhibit from the session bus's screen saver (a stand-in on the private bus), and the
# settings button opens the window titled "Quorvel Settings".

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_columns.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"

e2e_make_home
e2e_start_xvfb
e2e_start_session_bus
e2e_returning_user

# A stand-in org.freedesktop.ScreenSaver that writes each call it gets to a log.
inhibits="$E2E_ROOT/screensaver.log"
cat >"$E2E_ROOT/screensaver.pl" <<'PERL'
use strict; use warnings;
package StandInScreenSaver;
use base qw(Net::DBus::Object);
use Net::DBus::Exporter qw(org.freedesktop.ScreenSaver);
sub new { my ($class, $service) = @_; my $self = $class->SUPER::new($service, "/org/freedesktop/ScreenSaver"); return bless $self, $class; }
dbus_method("Inhibit", ["string", "string"], ["uint32"]);
sub Inhibit { my ($self, $app, $reason) = @_; print "Inhibit $app|$reason\n"; return 41; }
dbus_method("UnInhibit", ["uint32"], []);
sub UnInhibit { my ($self, $cookie) = @_; print "UnInhibit $cookie\n"; return; }
package main;
use Net::DBus; use Net::DBus::Reactor;
$| = 1;
my $service = Net::DBus->session->export_service("org.freedesktop.ScreenSaver");
my $object = StandInScreenSaver->new($service);
print "ready\n";
Net::DBus::Reactor->main->run;
PERL
perl "$E2E_ROOT/screensaver.pl" >"$inhibits" 2>"$E2E_ROOT/screensaver.err" &
e2e_track $!
log_has() {
    grep -q -- "$1" "$inhibits"
}
e2e_wait_for 10 log_has '^ready' || { cat "$E2E_ROOT/screensaver.err" >&2; e2e_fail "the stand-in screen saver did not start"; }

shot="$E2E_ROOT/screen.png"
screenshot() {
    import -window root "png:$shot" 2>/dev/null
}
# The mean brightness (0 to 1) of the W x H box at X,Y of the last screenshot.
brightness() {
    convert "$shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format "%[fx:mean]" info: 2>/dev/null
}
above() {
    awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value > limit) }'
}
below() {
    awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value < limit) }'
}
describe() {
    cp "$shot" "${TMPDIR:-/tmp}/quorvel-columns-failure.png" 2>/dev/null
    echo "screenshot kept as ${TMPDIR:-/tmp}/quorvel-columns-failure.png" >&2
    cat "$E2E_ROOT/stderr" >&2
}
# The panel spans x 380 to 1060 and y 0 to 208 on the 1440 wide screen; its content starts 20 in from
# each side and 40 down (the notch's height and 8).
panel_open() {
    screenshot || return 1
    # Black panel below the notch's own height, reaching its full width and height.
    below "$(brightness 382 150 4 4)" 0.02 && below "$(brightness 1054 150 4 4)" 0.02 \
        && below "$(brightness 700 200 4 4)" 0.02
}
header_and_modules_drawn() {
    screenshot || return 1
    # The time on the left of the header row, and the settings and keep-awake glyphs on its right.
    above "$(brightness 400 40 50 24)" 0.03 || return 1
    above "$(brightness 980 40 60 24)" 0.03 || return 1
    # The middle of the header row stays black.
    below "$(brightness 560 40 300 24)" 0.005 || return 1
    # The media module: its placeholder tile on the left of the row.
    above "$(brightness 410 110 50 40)" 0.04 || return 1
    # The week strip in its column on the right half.
    above "$(brightness 760 80 260 100)" 0.01
}

xdotool mousemove 720 600
"$quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
pid=$!
e2e_track "$pid"

open_panel() {
    xdotool mousemove 720 12
    e2e_wait_for 5 panel_open || { describe; e2e_fail "$1: the panel did not open under the pointer"; }
    # Onto the header row, where the pointer stays while it is used.
    xdotool mousemove 700 50
    e2e_wait_for 5 header_and_modules_drawn || { describe; e2e_fail "$1: the header row and the modules are not drawn"; }
}

# Let the notch appear first: hovering before the window is up opens nothing.
notch_shown() {
    screenshot && below "$(brightness 700 10 40 10)" 0.02
}
e2e_wait_for 15 notch_shown || { describe; e2e_fail "no black notch at the top centre"; }

open_panel "first hover"

# Keep-awake: the cup 45 in from the content's right end of the header row.
xdotool mousemove 996 50 click 1
e2e_wait_for 5 log_has '^Inhibit Quorvel' || { describe; cat "$inhibits" >&2; e2e_fail "the keep-awake button took no screen-saver inhibit"; }
xdotool click 1
e2e_wait_for 5 log_has '^UnInhibit 41' || { describe; e2e_fail "a second click did not release the inhibit"; }

# Settings: the gear at the right end of the header row.
xdotool mousemove 1029 50 click 1
e2e_wait_for 10 e2e_window_exists '"Quorvel Settings"' || { describe; e2e_window_tree >&2; e2e_fail "the settings button did not open the settings window"; }

kill -TERM "$pid"
e2e_wait_for 5 e2e_gone "$pid" || e2e_fail "quorvel did not end on SIGTERM"

echo "PASS: hovering opens the panel with its header row and modules; keep-awake takes and releases a screen-saver inhibit; the settings button opens Quorvel Settings"
