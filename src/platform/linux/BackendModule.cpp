/*
 * Finds the backends shared library, maps it and hands out its table of backends. shared() passes
 * the result of candidatePaths() to load() once and keeps the answer, null included. load() gets
 * the table through tableOf() and accepts it only when isOfThisBuild() agrees; each failure is
 * logged by refuse().
 */
#include "platform/linux/BackendModule.h"

#include "foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>

#include <dlfcn.h>

namespace quorvel::platform::linux_backend {

namespace {

void refuse(const QString& path, const QString& why)
{
    log::write(lcApp, QStringLiteral("backends module ") + path + QStringLiteral(" not used (") + why
                          + QStringLiteral("): no sound, power, network, location or calendar backend."));
}

// Null both when the symbol is missing and when the entry point itself returns null; load()
// reports the two alike.
const ModuleBackends* tableOf(void* handle)
{
    auto entry = reinterpret_cast<ModuleBackendsEntry>(dlsym(handle, moduleBackendsEntry));
    return entry ? entry() : nullptr;
}

bool isOfThisBuild(const ModuleBackends& table)
{
    // The size is compared first: in a table of another layout, the version pointer might not be
    // where this code reads it.
    return table.size == sizeof(ModuleBackends) && table.version && std::strcmp(table.version, QUORVEL_VERSION) == 0;
}

} // namespace

const ModuleBackends* BackendModule::shared()
{
    // Without an application object the directory is empty, which leaves only the build-tree path
    // to try.
    static const ModuleBackends* const loaded =
        load(candidatePaths(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString()));
    return loaded;
}

const ModuleBackends* BackendModule::load(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Only a missing file moves the search on; a file that exists but is refused ends it, even
        // if a later path would load.
        if (!QFileInfo::exists(path))
            continue;
        // Every symbol resolved now: a module that does not fit the program fails here, not in a later call.
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            refuse(path, QString::fromLocal8Bit(dlerror()));
            return nullptr;
        }
        // A refused module stays mapped: its initialisers have run, and unloading it is not worth that risk.
        const ModuleBackends* table = tableOf(handle);
        if (!table || !isOfThisBuild(*table)) {
            refuse(path, table ? QStringLiteral("from another build") : QStringLiteral("no entry point"));
            return nullptr;
        }
        qCDebug(lcApp) << "backends module loaded from" << path;
        return table;
    }
    refuse(paths.join(QStringLiteral(", ")), QStringLiteral("not found"));
    return nullptr;
}

QStringList BackendModule::candidatePaths(const QString& executableDir)
{
    QStringList paths;
    if (!executableDir.isEmpty())
        paths << QDir::cleanPath(executableDir + QLatin1Char('/') + QStringLiteral(QUORVEL_INSTALLED_MODULES)
                                 + QLatin1Char('/') + QLatin1String(fileName));
    paths << QStringLiteral(QUORVEL_BUILD_MODULES) + QLatin1Char('/') + QLatin1String(fileName);
    return paths;
}

} // namespace quorvel::platform::linux_backend
