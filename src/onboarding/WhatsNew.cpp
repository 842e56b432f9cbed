/*
 * Holds the release notes as a table in code and decides which one belongs to a version and
 * whether it should be shown. The table is built on first use and is searched from the top, so its
 * order is part of the logic: the first entry that fits wins. entryFor() does the search, and
 * shouldPresent() relies on it to know that there is a note at all before comparing versions. The
 * forms without a running version fill in applicationVersion(). The last seen version is passed in
 * by the caller and is not recorded here.
 */
#include "onboarding/WhatsNew.h"

#include "design/SymbolName.h"
#include "foundation/ApplicationVersion.h"
#include "services/SemanticVersion.h"

#include <algorithm>

namespace quorvel {

namespace {

// A new release goes at the top. entryFor() stops at the first entry that is not newer than the
// running version, so a misplaced one would be passed over: with 0.9.0 listed below 0.8.5, a
// program running 0.9.0 would get the 0.8.5 note.
QList<WhatsNew::Entry> buildEntries()
{
    return {
        {"0.9.0",
         "Five things it couldn't do before",
         {
             {"keyboard"_sym, "Open it without the mouse",
              "\u2303\u2325N opens and closes the panel from anywhere, and it stays open until you press it again. "
              "Change or switch off the shortcut in Settings \u2192 General."},
             {"timer"_sym, "A timer in the notch",
              "Start one from the panel and it takes over the collapsed strip while it counts down. Pause it, add a "
              "minute, or let it ring."},
             {"doc.on.clipboard"_sym, "The last 24 things you copied",
              "Click one to copy it again. History is kept in memory only \u2014 never written to disk, cleared when "
              "Quorvel quits, and anything a password manager marks as private is skipped entirely."},
             {"speaker.wave.2"_sym, "Switch where sound goes",
              "When more than one output is available, a speaker button appears in the panel header. Pick a device "
              "and everything follows."},
             {"cup.and.saucer"_sym, "Keep this computer awake",
              "One tap in the header holds off display sleep, and another lets go. It releases itself if Quorvel ever "
              "stops running."},
             {"airpods.pro"_sym, "It notices more",
              "Headphones connecting and drives mounting or ejecting now get the same brief announcement volume and "
              "charging already had."},
             {"slider.horizontal.3"_sym, "Settings, rebuilt",
              "Grouped so related things sit together, aligned on one grid, and animated \u2014 panes slide in from the "
              "side you clicked. Modules is now three named groups instead of one long list."},
             {"wrench.adjustable"_sym, "Fixed: a wide, empty strip",
              "After a volume or brightness readout the notch could stay stretched wide with nothing in it, and the "
              "playback visualizer would vanish. Every state change was landing one step behind."},
         }},
        {"0.8.5",
         "One thing, or everything",
         {
             {"rectangle.split.3x1"_sym, "A calmer panel, if you want it",
              "Settings \u2192 Appearance \u2192 Layout now offers \"One at a time\": a single module filling the panel, "
              "with pills to switch. Bigger artwork, transport you don't have to aim at, and three upcoming events "
              "instead of one truncated line."},
             {"checkmark.circle"_sym, "Nothing changed unless you ask",
              "The side-by-side layout is still the default. Seeing everything at once and seeing one thing clearly "
              "are both reasonable things to want, so it's a choice rather than a replacement."},
         }},
        {"0.8.4",
         "You'll hear about the next one",
         {
             {"arrow.down.circle"_sym, "Quorvel checks for updates",
              "Once a day, quietly. If something newer exists it shows up in the tray panel and in Settings \u2192 About. "
              "It never interrupts, and you can switch it off."},
             {"hand.raised"_sym, "Nothing about you is sent",
              "The check asks GitHub which release is newest and sends only a version number. Settings \u2192 Access "
              "spells out every network request Quorvel makes."},
         }},
        {"0.8.3",
         "One object, reshaping",
         {
             {"arrow.up.left.and.arrow.down.right"_sym, "The panel opens as one piece",
              "The notch grows first and its contents follow a beat behind, cascading in rather than arriving all at "
              "once. Closing reverses it, so nothing pops."},
             {"circle.square"_sym, "Softer corners",
              "The curves are continuous now, the way macOS draws its own rounded shapes \u2014 no pinch where the "
              "curve meets the straight edge."},
             {"textformat.size"_sym, "Easier to read",
              "A real type scale replaces the dozen slightly-different sizes that had accumulated, with nothing under "
              "10pt, and spacing on a consistent rhythm."},
             {"arrow.left.and.right"_sym, "More room",
              "The default panel is wider so the columns aren't fighting for space. If you've set your own width, "
              "yours is kept \u2014 widen it in Settings \u2192 General if things feel tight."},
         }},
        {"0.8.2",
         "Permissions that stay put",
         {
             {"lock.rotation"_sym, "You'll grant permissions one last time",
              "Every earlier release was signed in a way that made the system treat each update as a different app, so "
              "Calendar, Location and Accessibility were forgotten every time you updated. Grant them once after "
              "this update and they'll stick from now on."},
             {"music.note"_sym, "Now Playing works again",
              "Quorvel was testing its media helper with a command that could never succeed, so it disabled itself "
              "even when everything was fine."},
             {"checkmark.shield"_sym, "The Grant buttons actually grant",
              "Calendar and Location were missing two entitlements needed to request them, and the system refuses those "
              "requests silently \u2014 no prompt, no error."},
             {"bolt.fill"_sym, "Plugging in says so",
              "Connecting the charger briefly shows a bolt and your charge level in the notch."},
         }},
        {"0.8.0",
         "Smoother, and yours to tune",
         {
             {"sparkles"_sym, "The panel moves as one piece",
              "Album art now travels out of the notch and grows into the panel, instead of the small and large "
              "versions swapping over."},
             {"bolt.fill"_sym, "No more stutter on track changes",
              "Cover art is decoded off the main thread, so skipping a track no longer costs a frame just as the "
              "artwork is crossfading."},
             {"slider.horizontal.3"_sym, "A real settings window",
              "Five tabs, with accent colour, panel width, glass intensity and animation speed \u2014 plus every "
              "module toggled individually."},
             {"hand.tap"_sym, "It responds to you",
              "Hover and press feedback throughout, the shelf opens to catch a dragged file, and the trackpad taps "
              "on drop and on volume steps."},
             {"figure.walk.motion"_sym, "Respects Reduce Motion",
              "Reduce Motion and Reduce Transparency are both honoured now, live, without a relaunch."},
         }},
    };
}

} // namespace

// The reference stays valid until the program exits, and the list is const, so callers can keep it
// but not change it.
const QList<WhatsNew::Entry>& WhatsNew::entries()
{
    // A local static is initialized once, on the first call, even if several threads arrive
    // together. It also spares the program from building the texts before they are asked for.
    static const QList<Entry> table = buildEntries();
    return table;
}

// Versions between two notes fall back to the older one. Running 0.8.7, the search passes 0.9.0 as
// newer and stops at 0.8.5; running 1.0.0 it stops at once at 0.9.0; running 0.7.0 it finds
// nothing.
std::optional<WhatsNew::Entry> WhatsNew::entryFor(const QString& runningVersion)
{
    // Decided before the search, so the result does not depend on how the comparison treats an
    // empty string.
    if (runningVersion.isEmpty())
        return std::nullopt;
    const auto& table = entries();
    const auto found = std::find_if(table.cbegin(), table.cend(), [&](const Entry& entry) {
        // Zero or less means that the entry is the same as or older than the running version. An
        // exact match therefore counts, and 0.8.5 gets its own note.
        return SemanticVersion::compare(entry.version, runningVersion) <= 0;
    });
    // The running version is older than the last entry, 0.8.0 at present. The end iterator must
    // not be dereferenced below.
    if (found == table.cend())
        return std::nullopt;
    // The caller gets its own copy, which it may move from without touching the table. Its strings
    // and lists are implicitly shared, so the texts are not duplicated.
    return *found;
}

// Can be empty for the same reasons as entryFor(), so callers must test the result before using
// it.
std::optional<WhatsNew::Entry> WhatsNew::current()
{
    return entryFor(applicationVersion());
}

// With the welcome seen and 0.8.5 recorded, running 0.9.0 gives true; once 0.9.0 is recorded it
// gives false. The caller has to store the running version after showing the note, or it stays due
// at every launch.
bool WhatsNew::shouldPresent(const QString& lastSeen, bool hasSeenWelcome, const QString& runningVersion)
{
    // Any one of these is enough to hold the note back: the welcome has not been seen, there is no
    // earlier version to compare with, or no note fits the running version.
    if (!hasSeenWelcome || lastSeen.isEmpty() || !entryFor(runningVersion))
        return false;
    // This tests for a difference, not for a newer version. Going from 0.9.0 back to 0.8.5 makes
    // the 0.8.5 note due, and moving from 0.8.5 to 0.8.6 shows that same note again. The strings
    // are compared as text, so both sides need the same spelling of a version.
    return lastSeen != runningVersion;
}

// The rules stay in the longer form, which takes the version as an argument and so can be asked
// about any release.
bool WhatsNew::shouldPresent(const QString& lastSeen, bool hasSeenWelcome)
{
    return shouldPresent(lastSeen, hasSeenWelcome, applicationVersion());
}

} // namespace quorvel
