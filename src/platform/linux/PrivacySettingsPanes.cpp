/*
 * Maps a privacy settings URL to a program and arguments on the current desktop, using a small
 * table of anchor and desktop pairs. The first matching row whose program is installed wins.
 */
#include "platform/linux/PrivacySettingsPanes.h"

namespace quorvel::platform::linux_backend {

namespace {

struct Pane {
    const char* anchor;
    const char* desktop;
    const char* program;
    QStringList arguments;
};

// Calendars on Linux come from the user's accounts and files, so their page is the accounts page.
const Pane panes[] = {
    {"Privacy_LocationServices", "GNOME", "gnome-control-center", {QStringLiteral("location")}},
    {"Privacy_Calendars", "GNOME", "gnome-control-center", {QStringLiteral("online-accounts")}},
    {"Privacy_Calendars", "KDE", "systemsettings", {QStringLiteral("kcm_kaccounts")}},
};

} // namespace

std::optional<PrivacySettingsPanes::Command> PrivacySettingsPanes::commandFor(
    const QUrl& url, const QString& currentDesktop, const std::function<QString(const QString&)>& findProgram)
{
    if (url.scheme() != urlScheme)
        return std::nullopt;
    // The whole decoded query is the anchor, so it must equal a table entry exactly, including
    // case.
    const QString anchor = url.query(QUrl::FullyDecoded);
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Table order decides, not the desktop list's: for "KDE:GNOME" and Privacy_Calendars,
    // gnome-control-center is tried first, and systemsettings follows if the former isn't
    // installed.
    for (const Pane& pane : panes) {
        if (anchor != QLatin1String(pane.anchor) || !desktops.contains(QLatin1String(pane.desktop), Qt::CaseInsensitive))
            continue;
        const QString program = findProgram(QLatin1String(pane.program));
        if (!program.isEmpty())
            return Command{program, pane.arguments};
    }
    return std::nullopt;
}

} // namespace quorvel::platform::linux_backend
