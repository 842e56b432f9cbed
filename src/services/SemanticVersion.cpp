/*
 * Turns dotted version texts into lists of 64-bit numbers and orders them by the first position
 * that differs. compare() relies on components() giving a number for each non-empty part, so
 * unreadable text cannot make a comparison fail.
 */
#include "services/SemanticVersion.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace quorvel::SemanticVersion {

namespace {
// An optional sign followed by ASCII digits only, within the signed 64-bit range.
std::optional<qint64> parseInteger(QStringView text)
{
    bool negative = false;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    // Also rejects a lone "+" or "-", whose sign was removed above.
    if (text.isEmpty())
        return std::nullopt;
    // Accumulate the magnitude unsigned so that the most negative value still fits.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = c.unicode() - u'0';
        // Tests for overflow before multiplying. With the positive limit 9223372036854775807 and
        // magnitude 922337203685477580, a next digit 7 passes and 8 is refused.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return qint64(magnitude);
    // A magnitude of 2^63 has no positive qint64, so one is taken off before negating and
    // subtracted again afterwards.
    return magnitude == 0 ? 0 : -qint64(magnitude - 1) - 1;
}
} // namespace

QList<qint64> components(const QString& version)
{
    QList<qint64> numbers;
    const auto pieces = QStringView(version).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (QStringView piece : pieces)
        numbers.append(parseInteger(piece).value_or(0));
    return numbers;
}

int compare(const QString& a, const QString& b)
{
    const QList<qint64> first = components(a);
    const QList<qint64> second = components(b);
    const qsizetype length = std::max(first.size(), second.size());
    // Numbers are compared, not text: "0.10.2" against "0.9.9" is decided at the second part, 10
    // over 9, giving 1.
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 x = first.value(i, 0);
        const qint64 y = second.value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace quorvel::SemanticVersion
