#pragma once

#include "platform/SystemLog.h"

#include <QRegularExpression>
#include <QStringList>

namespace quorvel::test {

// A system log that keeps every line for the test to read.
class CapturingLog final : public platform::SystemLog {
public:
    void write(const QString& line) override { lines.append(line); }
    QStringList linesStartingWith(const QString& prefix) const { return lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix))); }

    QStringList lines;
};

} // namespace quorvel::test
