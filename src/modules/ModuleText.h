#pragma once

#include <QFont>

namespace quorvel {

// The font of a module's section title (10 px semibold, slightly tracked, shown in capitals).
QFont sectionTitleFont();

} // namespace quorvel
