#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// How much frost the window backgrounds show. Persisted by its raw text, the case name.
enum class GlassIntensity { light, medium, heavy };

namespace glassIntensity {

// Every case, in the order the settings list them.
QList<GlassIntensity> allCases();
QString rawValue(GlassIntensity value);
// The case whose raw text is exactly `raw` (letter case matters), else nothing.
std::optional<GlassIntensity> fromRawValue(const QString& raw);

} // namespace glassIntensity
} // namespace quorvel
