#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The colour scheme of the program's windows. Persisted by its raw text, the case name.
enum class WindowTheme { system, light, dark };

namespace windowTheme {

// Every case, in the order the settings list them.
QList<WindowTheme> allCases();
QString rawValue(WindowTheme value);
// The case whose raw text is exactly `raw` (letter case matters), else nothing.
std::optional<WindowTheme> fromRawValue(const QString& raw);

} // namespace windowTheme
} // namespace quorvel
