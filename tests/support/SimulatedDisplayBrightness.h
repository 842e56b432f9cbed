/*
 * Serves display brightness from a table of levels per display. The test picks a library and which
 * of its functions exist, then the code under test opens that library and calls what it was given.
 * Those functions capture this object, so they work on the same levels and counters the test
 * inspects and must not be called after it is destroyed.
 */
#pragma once

#include "platform/DisplayBrightness.h"

#include <QHash>
#include <QList>

#include <cmath>

namespace quorvel::test {

// Brightness libraries the test shapes: which library is there, which of its functions, a failing
// getter, and the level of each display. Records every write.
class SimulatedDisplayBrightness final : public platform::DisplayBrightness {
public:
    enum class Library { backlight, userBrightness, none };

    struct Write {
        platform::DisplayID display = 0;
        double brightness = 0;
        // A NaN brightness equals nothing, itself included, so two lists holding the same NaN
        // write compare unequal.
        bool operator==(const Write&) const = default;
    };

    std::optional<platform::BacklightFunctions> openBacklightLibrary() override
    {
        if (library != Library::backlight)
            return std::nullopt;
        platform::BacklightFunctions functions;
        // The flag is read when the library is opened; changing it later does not alter functions
        // already handed out.
        if (hasGetter)
            functions.getBrightness = [this](platform::DisplayID display, float& value) {
                ++reads;
                // A failed read still counts in `reads` but leaves the caller's `value` untouched.
                if (readStatus != 0)
                    return readStatus;
                value = float(levelOf(display));
                return qint32(0);
            };
        if (hasSetter)
            functions.setBrightness = [this](platform::DisplayID display, float value) {
                // The float widens to double here: a write of 0.3f is recorded as about
                // 0.30000001, which does not equal 0.3, while 0.5 stays exact.
                record(display, value);
                return qint32(0);
            };
        return functions;
    }

    std::optional<platform::UserBrightnessFunctions> openUserBrightnessLibrary() override
    {
        if (library != Library::userBrightness)
            return std::nullopt;
        platform::UserBrightnessFunctions functions;
        if (hasGetter)
            functions.getUserBrightness = [this](platform::DisplayID display) {
                ++reads;
                // No status is reported here, so `readStatus` has no effect; a display without a
                // level reads as NaN.
                return levelOf(display);
            };
        if (hasSetter)
            functions.setUserBrightness = [this](platform::DisplayID display, double value) { record(display, value); };
        return functions;
    }

    platform::DisplayID mainDisplayID() const override { return mainDisplay; }

    // The main display's level as the system's controls would set it (any value, NaN included).
    void setBrightness(double level) { levels[mainDisplay] = level; }
    double brightness() const { return levelOf(mainDisplay); }

    Library library = Library::backlight;
    bool hasGetter = true;
    bool hasSetter = true;
    qint32 readStatus = 0; // a non-zero status makes the backlight getter fail
    platform::DisplayID mainDisplay = 1;
    QHash<platform::DisplayID, double> levels{{1, 0.5}};

    QList<Write> writes;
    int reads = 0;

private:
    double levelOf(platform::DisplayID display) const { return levels.value(display, std::nan("")); }
    void record(platform::DisplayID display, double value)
    {
        // The value is stored unclamped, so 1.5 reads back as 1.5, and a display not in the table
        // gains an entry.
        writes.append({display, value});
        levels[display] = value;
    }
};

} // namespace quorvel::test
