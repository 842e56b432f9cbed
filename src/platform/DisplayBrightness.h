#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

namespace quorvel::platform {

using DisplayID = quint32;

// Brightness functions that answer with a status (0 = success) and a 32-bit level from 0 to 1. Either
// function is empty when the library does not offer it.
struct BacklightFunctions {
    std::function<qint32(DisplayID display, float& brightness)> getBrightness;
    std::function<qint32(DisplayID display, float brightness)> setBrightness;
};

// Brightness functions without a status, on a 64-bit level from 0 to 1. Either may be empty.
struct UserBrightnessFunctions {
    std::function<double(DisplayID display)> getUserBrightness;
    std::function<void(DisplayID display, double brightness)> setUserBrightness;
};

// The display-brightness libraries, looked up at run time: any of them, or any function in them, may
// be missing. The backlight library is the one to prefer; the user-brightness one is the fallback.
//
// The functions are called on the main thread, the getter several times a second while the readout
// runs, so a getter must be cheap (a sysfs backend reads the backlight's "brightness" and
// "max_brightness" files); a setter may hand the level on asynchronously (logind's SetBrightness) and
// answer 0 once the request is sent.
class DisplayBrightness {
public:
    virtual ~DisplayBrightness() = default;

    virtual std::optional<BacklightFunctions> openBacklightLibrary() = 0;
    virtual std::optional<UserBrightnessFunctions> openUserBrightnessLibrary() = 0;
    // The display with the menu bar, asked afresh for each read and write.
    virtual DisplayID mainDisplayID() const = 0;
};

} // namespace quorvel::platform
