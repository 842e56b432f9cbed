#pragma once

#include "notch/LiveActivity.h"

#include <QString>

namespace quorvel {

// The volume and brightness readouts beside the notch: a "system.hud" activity whose symbol and level
// bar follow the level.
class HudReadout {
public:
    HudReadout() = delete;

    static QString volumeSymbol(double level, bool muted);
    static QString brightnessSymbol(double level);

    // A muted output reads as level 0.
    static LiveActivity volume(double level, bool muted);
    static LiveActivity brightness(double level);
};

} // namespace quorvel
