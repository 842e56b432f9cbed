#pragma once

#include "platform/linux/ModuleBackends.h"

#include <QString>
#include <QStringList>

namespace quorvel::platform::linux_backend {

// Loads the backends module (see ModuleBackends) the first time a backend in it is asked for, so that
// the libraries only those backends need are mapped then rather than when the program starts. The
// module stays loaded for the life of the process: the backends made from it and their Qt meta
// objects live in its code. A module that is missing, cannot be loaded, lacks the entry point or comes
// from another build is refused with one log line; the program then does without those backends.
// Main thread only.
class BackendModule {
public:
    static constexpr const char* fileName = "quorvel-backends.so";

    // The program's module, loaded on the first call from the first of `candidatePaths` that exists;
    // null when it is refused (and then on every later call, without trying again).
    static const ModuleBackends* shared();

    // Loads the first of `paths` that exists; null, after logging why, when none does or it is refused.
    static const ModuleBackends* load(const QStringList& paths);

    // Where the module is looked for: beside an installed program (<prefix>/<libdir>/quorvel for the
    // program in <prefix>/bin), then in the build tree the program was built in.
    static QStringList candidatePaths(const QString& executableDir);
};

} // namespace quorvel::platform::linux_backend
