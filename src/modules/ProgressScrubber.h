#pragma once

#include "modules/MediaScrubber.h"

namespace quorvel {

// The columns media view's progress bar: a thin bar that thickens under the pointer and shows a knob
// on the fill's end, with the elapsed and the total time under it.
class ProgressScrubber : public MediaScrubber {
    Q_OBJECT
public:
    static constexpr Look look{9, 2, 3, 5, 0.85, 7, 9, Trailing::duration};
    static constexpr double trackAreaHeight = look.trackAreaHeight;

    explicit ProgressScrubber(NowPlayingManager& media, QWidget* parent = nullptr);
};

} // namespace quorvel
