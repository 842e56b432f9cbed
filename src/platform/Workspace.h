#pragma once

#include <QIcon>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorvel::platform {

// What a mount or unmount notification tells about the volume. Either part may be missing.
struct VolumeNotification {
    std::optional<QString> localizedName; // the name the desktop shows for the volume
    std::optional<QUrl> volumeUrl;        // where it is (was) mounted

    bool operator==(const VolumeNotification&) const = default;
};

// The desktop around the program: opening URLs, installed applications, file icons and volumes
// coming and going.
class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Hands the URL to the user's default handler (a web page to the browser). False when no handler
    // took it.
    virtual bool openUrl(const QUrl& url) = 0;

    // The display name of the installed application with this identifier (on Linux its desktop-entry
    // id, such as "org.gnome.Rhythmbox3"); absent when no such application is installed or it has no
    // name.
    virtual std::optional<QString> applicationName(const QString& applicationId) const = 0;
    // The application's icon; absent when no such application is installed. An installed application
    // without an icon of its own gets a generic application icon.
    virtual std::optional<QIcon> applicationIcon(const QString& applicationId) const = 0;

    // The icon the desktop shows for the file or folder at `path` (a generic one when it is missing).
    virtual QIcon iconForFile(const QString& path) const = 0;

Q_SIGNALS:
    void volumeMounted(const quorvel::platform::VolumeNotification& volume);
    void volumeUnmounted(const quorvel::platform::VolumeNotification& volume);
};

} // namespace quorvel::platform

Q_DECLARE_METATYPE(quorvel::platform::VolumeNotification)
