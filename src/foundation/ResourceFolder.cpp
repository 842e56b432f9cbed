/*
 * Finds the resource folder by probing the installed location, with a path fixed at build time as
 * the fallback.
 */
#include "foundation/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorvel {

QString installedResourceFolder(const QString& executableDir)
{
    return QDir::cleanPath(executableDir + QLatin1Char('/') + QStringLiteral(QUORVEL_INSTALLED_RESOURCES));
}

QString resourceFolder()
{
    // applicationDirPath() needs an application object, so without one the probe is skipped.
    if (QCoreApplication::instance()) {
        const QString installed = installedResourceFolder(QCoreApplication::applicationDirPath());
        if (QFileInfo(installed).isDir())
            return installed;
    }
    return QStringLiteral(QUORVEL_RESOURCE_DIR);
}

} // namespace quorvel
