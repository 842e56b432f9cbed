#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::platform::linux_backend {

// The parts of an installed application's .desktop file that the program shows: its name and icon.
struct DesktopEntry {
    QString path;     // the .desktop file
    QString name;     // Name=, localized for the user's language when the file offers it
    QString iconName; // Icon=: an icon-theme name or an absolute file path; may be empty

    bool operator==(const DesktopEntry&) const = default;

    // Finds `<id>.desktop` in the XDG applications folders (the data home first, then the data dirs),
    // including ids whose dashes stand for subfolders ("kde-foo" for "kde/foo.desktop"); a trailing ".desktop" on the id is
    // ignored. Entries marked
    // Hidden= count as absent.
    static std::optional<DesktopEntry> find(const QString& applicationId);
    // Reads one .desktop file; absent when it has no [Desktop Entry] group or is hidden.
    static std::optional<DesktopEntry> read(const QString& path);
    // The applications folders in lookup order.
    static QStringList applicationDirectories();
};

} // namespace quorvel::platform::linux_backend
