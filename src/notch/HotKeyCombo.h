#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The four global shortcuts a user can choose from, persisted by their raw text (the case name).
enum class HotKeyCombo { controlOptionN, optionSpace, controlSpace, controlOptionSpace };

namespace hotKeyCombo {

// Every case, in the order the settings list them.
QList<HotKeyCombo> allCases();
QString rawValue(HotKeyCombo combo);
// The case whose raw text is exactly `raw` (letter case matters), else nothing.
std::optional<HotKeyCombo> fromRawValue(const QString& raw);

QString label(HotKeyCombo combo);          // "⌃⌥N", "⌥Space", ...
int keyCode(HotKeyCombo combo);            // the classic virtual key code: N 45, space 49
unsigned carbonModifiers(HotKeyCombo combo); // control 0x1000, option 0x800

} // namespace hotKeyCombo
} // namespace quorvel
