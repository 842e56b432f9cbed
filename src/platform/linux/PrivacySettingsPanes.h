#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorvel::platform::linux_backend {

// The desktop's own settings page for a privacy pane the program names (the system-preferences URL
// with "Privacy_Calendars" or "Privacy_LocationServices" as its query): GNOME's location and online
// accounts pages, KDE's online accounts. Where the desktop has no such page there is none.
class PrivacySettingsPanes {
public:
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };

    static inline const QString urlScheme = QStringLiteral("x-apple.systempreferences");

    // The command for `url` on the desktop named by `currentDesktop` (XDG_CURRENT_DESKTOP, a
    // colon-separated list); `findProgram` gives a program's path, empty when it is not installed.
    static std::optional<Command> commandFor(const QUrl& url, const QString& currentDesktop,
                                             const std::function<QString(const QString&)>& findProgram);
};

} // namespace quorvel::platform::linux_backend
