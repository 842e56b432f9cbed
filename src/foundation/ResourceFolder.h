#pragma once

#include <QString>

namespace quorvel {

// The folder of the program's shipped files (the adapter script and library, the icon): in an
// installed tree <prefix>/share/quorvel, found from the program's folder <prefix>/bin, else the
// source tree's resources/ the build was made from.
QString resourceFolder();

// The installed tree's folder for `executableDir`, whether or not it exists.
QString installedResourceFolder(const QString& executableDir);

} // namespace quorvel
