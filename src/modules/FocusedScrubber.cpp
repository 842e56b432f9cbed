/*
 * Hands its fixed look to MediaScrubber, which does the work.
 */
#include "modules/FocusedScrubber.h"

namespace quorvel {

FocusedScrubber::FocusedScrubber(NowPlayingManager& media, QWidget* parent)
    : MediaScrubber(look, media, parent)
{
}

} // namespace quorvel
