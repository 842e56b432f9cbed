#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The expanded panel's modules side by side, or one at a time. Persisted by its raw text, the case name.
enum class PanelLayout { columns, focused };

namespace panelLayout {

// Every case, in the order the settings list them.
QList<PanelLayout> allCases();
QString rawValue(PanelLayout value);
// The case whose raw text is exactly `raw` (letter case matters), else nothing.
std::optional<PanelLayout> fromRawValue(const QString& raw);

} // namespace panelLayout
} // namespace quorvel
