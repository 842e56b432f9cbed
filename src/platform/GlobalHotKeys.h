#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvel::platform {

// How the program names one of its hot keys to the system: a four-character signature and a number.
struct HotKeyIdentifier {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;

    bool operator==(const HotKeyIdentifier&) const = default;
};

// "QRVL" -> 0x5152564C, the first character in the highest byte.
constexpr std::uint32_t fourCharCode(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
        | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

// System-wide hot keys: a key (classic virtual key code) with a modifier mask (control 0x1000, option
// 0x800, ...) that reaches the program whichever application has the keyboard. Pressed hot keys are
// handed to one handler by the identifier they were registered with.
//
// Some systems answer a registration later (a desktop portal asks the compositor, which may ask the
// user): the registration is then accepted as pending and its outcome reaches the settled handler.
class GlobalHotKeys {
public:
    using Status = int; // 0: no error
    using HotKeyRef = std::uint64_t;
    using HandlerRef = std::uint64_t;
    using PressedHandler = std::function<void(HotKeyIdentifier pressed)>;
    // The outcome of a pending registration, or the later loss of a granted one (nonzero status).
    using SettledHandler = std::function<void(HotKeyRef hotKey, Status status)>;

    static constexpr Status noError = 0;
    // The session offers no system-wide hot keys at all (no X display, no desktop portal for them).
    static constexpr Status unavailable = -1;
    // The desktop was asked and said no (the user declined, or it bound something else).
    static constexpr Status declined = -5;

    struct HandlerInstallation {
        Status status = noError;
        std::optional<HandlerRef> handler;
    };
    struct Registration {
        Status status = noError;
        std::optional<HotKeyRef> hotKey;
        // The system answers later, through the settled handler; until then nothing fires.
        bool pending = false;
    };

    virtual ~GlobalHotKeys() = default;

    // Installs the handler for pressed hot keys; it stays for the life of the backend.
    virtual HandlerInstallation installPressedHandler(PressedHandler handler) = 0;
    // Claims the combination; a nonzero status (for example, another application holds it) means
    // nothing was claimed.
    virtual Registration registerHotKey(int keyCode, unsigned modifiers, HotKeyIdentifier identifier) = 0;
    virtual Status unregisterHotKey(HotKeyRef hotKey) = 0;
    // Backends that answer at once never call it.
    virtual void installSettledHandler(SettledHandler handler) { Q_UNUSED(handler); }
};

} // namespace quorvel::platform
