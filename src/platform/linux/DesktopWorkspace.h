#pragma once

#include "platform/Workspace.h"

namespace quorvel::platform::linux_backend {

// URLs open through QDesktopServices; applications are found by their .desktop files and drawn with
// the icon theme; file icons come from the MIME database and the icon theme. Volume notifications are
// not watched yet: none are ever reported.
class DesktopWorkspace final : public Workspace {
    Q_OBJECT
public:
    using Workspace::Workspace;

    bool openUrl(const QUrl& url) override;
    std::optional<QString> applicationName(const QString& applicationId) const override;
    std::optional<QIcon> applicationIcon(const QString& applicationId) const override;
    QIcon iconForFile(const QString& path) const override;
};

} // namespace quorvel::platform::linux_backend
