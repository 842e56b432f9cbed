#pragma once

#include "modules/MediaScrubber.h"

namespace quorvel {

// The one-at-a-time media view's progress bar: no knob, a slightly taller and brighter bar, the
// elapsed time on the left and the time still to go on the right.
class FocusedScrubber : public MediaScrubber {
    Q_OBJECT
public:
    static constexpr Look look{10, 4, 4, 6, 0.9, 0, 0, Trailing::remaining};
    static constexpr double trackAreaHeight = look.trackAreaHeight;

    explicit FocusedScrubber(NowPlayingManager& media, QWidget* parent = nullptr);

    // The same clock text as the columns' bar.
    static QString time(double seconds) { return timeString(seconds); }
};

} // namespace quorvel
