#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace quorvel::test {

// A desktop whose installed applications the test lists; records every URL and icon the program asks
// for, and lets the test mount and unmount volumes.
class SimulatedWorkspace final : public platform::Workspace {
public:
    struct Application {
        std::optional<QString> name;
        QIcon icon;
    };

    bool openUrl(const QUrl& url) override
    {
        openedUrls.append(url);
        return opens;
    }
    std::optional<QString> applicationName(const QString& applicationId) const override
    {
        nameLookups.append(applicationId);
        const auto it = applications.constFind(applicationId);
        return it == applications.cend() ? std::nullopt : it->name;
    }
    std::optional<QIcon> applicationIcon(const QString& applicationId) const override
    {
        iconLookups.append(applicationId);
        const auto it = applications.constFind(applicationId);
        return it == applications.cend() ? std::nullopt : std::optional<QIcon>(it->icon);
    }
    QIcon iconForFile(const QString& path) const override
    {
        fileIconRequests.append(path);
        return fileIcon;
    }

    void mount(const platform::VolumeNotification& volume) { Q_EMIT volumeMounted(volume); }
    void unmount(const platform::VolumeNotification& volume) { Q_EMIT volumeUnmounted(volume); }

    bool opens = true; // what openUrl answers
    QList<QUrl> openedUrls;
    QHash<QString, Application> applications;
    QIcon fileIcon;    // the icon every file gets
    mutable QStringList nameLookups;
    mutable QStringList iconLookups;
    mutable QStringList fileIconRequests;
};

} // namespace quorvel::test
