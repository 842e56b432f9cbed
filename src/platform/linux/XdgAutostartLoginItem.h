#pragma once

#include "platform/LoginItemService.h"

#include <QString>

#include <memory>

namespace quorvel::platform::linux_backend {

// The login item as an XDG autostart entry: "quorvel.desktop" in the autostart folder, which every
// freedesktop session starts at login unless the entry is hidden or switched off.
class XdgAutostartLoginItem final : public LoginItemService {
public:
    // An entry in `autostartDirectory` that starts `executable` (the running program by default).
    explicit XdgAutostartLoginItem(QString autostartDirectory, QString executable = {});

    // The user's own autostart folder: $XDG_CONFIG_HOME/autostart, ~/.config/autostart by default.
    static std::unique_ptr<XdgAutostartLoginItem> forCurrentUser();

    bool isEnabled() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    QString entryPath() const;

private:
    QString directory_;
    QString executable_;
};

} // namespace quorvel::platform::linux_backend
