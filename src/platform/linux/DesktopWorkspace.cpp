/*
 * Answers questions about the desktop by going from the most specific source to the most generic.
 * An application id is looked up afresh among the .desktop files on each call, and an icon falls
 * back from the named one to a generic theme icon and then to the one Qt's style provides. URLs
 * are split by scheme between the settings program and the default handler. Events of the mount
 * watcher are converted and emitted again as the workspace's own signals.
 */
#include "platform/linux/DesktopWorkspace.h"

#include "foundation/Log.h"
#include "platform/Platform.h"
#include "platform/ProcessLauncher.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/PrivacySettingsPanes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace quorvel::platform::linux_backend {

namespace {

QIcon themeIcon(const QString& name, const QString& fallbackName)
{
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() && !fallbackName.isEmpty())
        icon = QIcon::fromTheme(fallbackName);
    return icon;
}

QIcon styleIcon(QAbstractFileIconProvider::IconType type)
{
    return QFileIconProvider().icon(type);
}

// The system-preferences URLs the program builds name privacy panes; the desktop's own settings
// program opens the matching page, where there is one.
bool openPrivacyPane(const QUrl& url)
{
    const auto command = PrivacySettingsPanes::commandFor(url, qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                                          [](const QString& name) { return QStandardPaths::findExecutable(name); });
    if (!command) {
        log::write(lcApp, QStringLiteral("no settings page for ") + url.query() + QStringLiteral(" on this desktop"));
        return false;
    }
    // True means only that the settings program was launched; nobody waits to see whether it
    // showed the page.
    return get<ProcessLauncher>().launchDetached(command->program, command->arguments);
}

VolumeNotification notificationFor(const DriveMount& drive)
{
    return VolumeNotification{drive.name, QUrl::fromLocalFile(drive.mountPoint)};
}

} // namespace

DesktopWorkspace::DesktopWorkspace(const QString& mountInfoPath, const QString& byLabelDirectory, QObject* parent)
    : Workspace(parent), mounts_(mountInfoPath, byLabelDirectory)
{
    connect(&mounts_, &MountWatcher::mounted, this, [this](const DriveMount& drive) { Q_EMIT volumeMounted(notificationFor(drive)); });
    connect(&mounts_, &MountWatcher::unmounted, this,
            [this](const DriveMount& drive) { Q_EMIT volumeUnmounted(notificationFor(drive)); });
}

MountWatcher& DesktopWorkspace::mounts()
{
    return mounts_;
}

bool DesktopWorkspace::openUrl(const QUrl& url)
{
    // A privacy URL never falls through to the default handler, even when this desktop has no page
    // for it.
    if (url.scheme() == PrivacySettingsPanes::urlScheme)
        return openPrivacyPane(url);
    return url.isValid() && QDesktopServices::openUrl(url);
}

std::optional<QString> DesktopWorkspace::applicationName(const QString& applicationId) const
{
    const auto entry = DesktopEntry::find(applicationId);
    // An entry without a name counts as absent here, though applicationIcon() still answers for
    // the same id.
    if (!entry || entry->name.isEmpty())
        return std::nullopt;
    return entry->name;
}

std::optional<QIcon> DesktopWorkspace::applicationIcon(const QString& applicationId) const
{
    const auto entry = DesktopEntry::find(applicationId);
    if (!entry)
        return std::nullopt;
    QIcon icon;
    if (QDir::isAbsolutePath(entry->iconName))
        icon = QIcon(entry->iconName);
    else if (!entry->iconName.isEmpty())
        icon = QIcon::fromTheme(entry->iconName);
    // Reached with a null icon when Icon= is empty or the theme lacks the name it gives.
    if (icon.isNull())
        icon = themeIcon(QStringLiteral("application-x-executable"), QString());
    if (icon.isNull())
        icon = styleIcon(QAbstractFileIconProvider::File);
    return icon;
}

QIcon DesktopWorkspace::iconForFile(const QString& path) const
{
    const QFileInfo info(path);
    // A path that does not exist is not a folder, so it takes the file branch below.
    if (info.isDir()) {
        const QIcon folder = themeIcon(QStringLiteral("folder"), QString());
        return folder.isNull() ? styleIcon(QAbstractFileIconProvider::Folder) : folder;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // The generic name helps when a theme has no icon for the exact type: a PNG tries "image-png",
    // then "image-x-generic".
    const QIcon icon = themeIcon(type.iconName(), type.genericIconName());
    return icon.isNull() ? styleIcon(QAbstractFileIconProvider::File) : icon;
}

} // namespace quorvel::platform::linux_backend
