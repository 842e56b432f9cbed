/*
 * Supplies the look constants; the behaviour comes from MediaScrubber.
 */
#include "modules/ProgressScrubber.h"

namespace quorvel {

ProgressScrubber::ProgressScrubber(NowPlayingManager& media, QWidget* parent)
    : MediaScrubber(look, media, parent)
{
}

} // namespace quorvel
