#pragma once

#include "platform/GlobalHotKeys.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace quorvel::test {

// Hot keys without a keyboard: records what the program claims and releases (in `journal`, as
// "register 45 0x1800" / "unregister 45 0x1800"), refuses combinations "another application" holds,
// and presses keys on the test's request. With `answersLater`, registrations stay pending until the test
// settles them, as a desktop portal's do.
class SimulatedGlobalHotKeys final : public platform::GlobalHotKeys {
public:
    HandlerInstallation installPressedHandler(PressedHandler handler) override
    {
        handlers.push_back(std::move(handler));
        return {noError, HandlerRef(handlers.size())};
    }

    Registration registerHotKey(int keyCode, unsigned modifiers, platform::HotKeyIdentifier identifier) override
    {
        journal << describe(QStringLiteral("register"), keyCode, modifiers);
        const auto held = heldElsewhere.find({keyCode, modifiers});
        if (held != heldElsewhere.end())
            return {held->second, std::nullopt};
        const HotKeyRef ref = nextRef++;
        if (answersLater) {
            pending[ref] = {keyCode, modifiers, identifier};
            return {noError, ref, true};
        }
        registered[ref] = {keyCode, modifiers, identifier};
        return {noError, ref};
    }

    void installSettledHandler(SettledHandler handler) override { settledHandlers.push_back(std::move(handler)); }

    // The system's answer to a pending registration (granted with noError), or the loss of a granted one.
    void settle(HotKeyRef ref, Status status)
    {
        if (const auto found = pending.find(ref); found != pending.end()) {
            if (status == noError)
                registered[ref] = found->second;
            pending.erase(found);
        } else if (status != noError) {
            registered.erase(ref);
        }
        const std::vector<SettledHandler> current = settledHandlers;
        for (const SettledHandler& handler : current)
            handler(ref, status);
    }

    Status unregisterHotKey(HotKeyRef hotKey) override
    {
        if (const auto waiting = pending.find(hotKey); waiting != pending.end()) {
            journal << describe(QStringLiteral("withdraw"), waiting->second.keyCode, waiting->second.modifiers);
            pending.erase(waiting);
            return noError;
        }
        const auto found = registered.find(hotKey);
        if (found == registered.end()) {
            journal << QStringLiteral("unregister unknown");
            return -1;
        }
        journal << describe(QStringLiteral("unregister"), found->second.keyCode, found->second.modifiers);
        registered.erase(found);
        return noError;
    }

    // Another application owns the combination: registering it fails with `status`.
    void holdElsewhere(int keyCode, unsigned modifiers, Status status) { heldElsewhere[{keyCode, modifiers}] = status; }

    // The user presses the combination: its registration, if any, reaches the handlers.
    void press(int keyCode, unsigned modifiers)
    {
        for (const auto& [ref, entry] : registered)
            if (entry.keyCode == keyCode && entry.modifiers == modifiers)
                deliver(entry.identifier);
    }

    // A hot-key event with any identifier, as the system would hand it over.
    void deliver(platform::HotKeyIdentifier identifier)
    {
        const std::vector<PressedHandler> current = handlers;
        for (const PressedHandler& handler : current)
            handler(identifier);
    }

    static QString describe(const QString& what, int keyCode, unsigned modifiers)
    {
        return QStringLiteral("%1 %2 0x%3").arg(what).arg(keyCode).arg(modifiers, 0, 16);
    }

    struct Entry {
        int keyCode;
        unsigned modifiers;
        platform::HotKeyIdentifier identifier;
    };

    QStringList journal;
    std::vector<PressedHandler> handlers;
    std::map<HotKeyRef, Entry> registered;
    std::map<HotKeyRef, Entry> pending;
    std::vector<SettledHandler> settledHandlers;
    bool answersLater = false;
    std::map<std::pair<int, unsigned>, Status> heldElsewhere;
    HotKeyRef nextRef = 1;
};

} // namespace quorvel::test
