#pragma once

#include <QList>
#include <QString>

namespace quorvel::SemanticVersion {

// The whole numbers of a version text such as "0.10.2", part by part. Empty parts vanish ("1..2" is
// 1, 2); a part that is not a signed base-10 number within 64 bits ("beta", "3-rc", "v1") reads as 0.
// Pure; callable from any thread.
QList<qint64> components(const QString& version);

// -1 when `a` is the lower version, 1 when it is the higher, 0 when equal; missing trailing parts
// count as 0, so "1.2" equals "1.2.0".
int compare(const QString& a, const QString& b);

} // namespace quorvel::SemanticVersion
