/*
 * Picks a symbol for a volume or brightness level and hands it with the level bar to
 * ActivityCatalog, which supplies the remaining fields.
 */
#include "notch/HudReadout.h"

#include "design/SymbolName.h"
#include "notch/ActivityCatalog.h"

namespace quorvel {

QString HudReadout::volumeSymbol(double level, bool muted)
{
    // The negated test also catches NaN, which fails every comparison, along with zero and
    // negative levels.
    if (muted || !(level > 0))
        return "speaker.slash.fill"_sym;
    if (level < 0.34)
        return "speaker.wave.1.fill"_sym;
    // The upper bounds are exclusive: 0.33 shows one wave, 0.34 two and 0.67 three.
    if (level < 0.67)
        return "speaker.wave.2.fill"_sym;
    return "speaker.wave.3.fill"_sym;
}

QString HudReadout::brightnessSymbol(double level)
{
    return level < 0.5 ? "sun.min.fill"_sym : "sun.max.fill"_sym;
}

LiveActivity HudReadout::volume(double level, bool muted)
{
    return ActivityCatalog::make(ActivityCatalog::Entry::volumeReadout, volumeSymbol(level, muted), std::nullopt,
                                 LiveActivity::Trailing::level(muted ? 0.0 : level));
}

LiveActivity HudReadout::brightness(double level)
{
    return ActivityCatalog::make(ActivityCatalog::Entry::brightnessReadout, brightnessSymbol(level), std::nullopt,
                                 LiveActivity::Trailing::level(level));
}

} // namespace quorvel
