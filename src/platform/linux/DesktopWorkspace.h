#pragma once

#include "platform/Workspace.h"
#include "platform/linux/MountWatcher.h"

namespace quorvel::platform::linux_backend {

// URLs open through QDesktopServices, privacy panes through the desktop's settings program (see
// PrivacySettingsPanes); applications are found by their .desktop files and drawn with
// the icon theme; file icons come from the MIME database and the icon theme. Drives mounted and
// unmounted below /media, /run/media and /mnt are reported with their label (or folder name) and their
// mount point as a file URL.
class DesktopWorkspace final : public Workspace {
    Q_OBJECT
public:
    explicit DesktopWorkspace(const QString& mountInfoPath = MountWatcher::defaultMountInfoPath,
                              const QString& byLabelDirectory = MountWatcher::defaultByLabelDirectory,
                              QObject* parent = nullptr);

    bool openUrl(const QUrl& url) override;
    std::optional<QString> applicationName(const QString& applicationId) const override;
    std::optional<QIcon> applicationIcon(const QString& applicationId) const override;
    QIcon iconForFile(const QString& path) const override;

    // The watcher behind the volume notifications (tests re-read its fixture table through it).
    MountWatcher& mounts();

private:
    MountWatcher mounts_;
};

} // namespace quorvel::platform::linux_backend
