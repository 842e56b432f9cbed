/*
 * Reads the trailing variant, tells resident activities from transient ones, compares activities
 * and prints them. The typed getters return a value only for the alternative actually held, so at
 * most one branch of Trailing::toString() applies before it falls through to "none".
 */
#include "notch/LiveActivity.h"

#include <cmath>

namespace quorvel {

LiveActivity::Trailing::Kind LiveActivity::Trailing::kind() const
{
    if (std::holds_alternative<double>(value_))
        return Kind::level;
    if (std::holds_alternative<QString>(value_))
        return Kind::text;
    if (std::holds_alternative<QDateTime>(value_))
        return Kind::countdown;
    // Only std::monostate is left, the state of a default-constructed Trailing.
    return Kind::none;
}

std::optional<double> LiveActivity::Trailing::levelValue() const
{
    if (const auto* level = std::get_if<double>(&value_))
        return *level;
    return std::nullopt;
}

std::optional<QString> LiveActivity::Trailing::textValue() const
{
    if (const auto* text = std::get_if<QString>(&value_))
        return *text;
    return std::nullopt;
}

std::optional<QDateTime> LiveActivity::Trailing::countdownEnd() const
{
    if (const auto* end = std::get_if<QDateTime>(&value_))
        return *end;
    return std::nullopt;
}

QString LiveActivity::Trailing::toString() const
{
    // Tests the optional and not the number, so a level of 0 prints as "level(0)".
    if (auto level = levelValue())
        return QStringLiteral("level(%1)").arg(*level);
    if (auto text = textValue())
        return QStringLiteral("text(%1)").arg(*text);
    if (auto end = countdownEnd())
        return QStringLiteral("countdown(%1)").arg(end->toString(Qt::ISODateWithMs));
    return QStringLiteral("none");
}

bool LiveActivity::isResident() const
{
    // NaN is not infinite, so it counts as transient.
    return std::isinf(duration);
}

QString LiveActivity::toString() const
{
    // The six strings fill %1 to %6 in one call. Each later arg() fills the lowest marker left, so
    // duration must come before priority.
    return QStringLiteral("%1 [%2 %3, title %4, %5, %6, %7 s, priority %8]")
        .arg(kind, symbol, tint.name(), title ? QStringLiteral("\"%1\"").arg(*title) : QStringLiteral("none"),
             trailing.toString(), activitySizeName(size))
        .arg(duration)
        .arg(priority);
}

bool LiveActivity::operator==(const LiveActivity& other) const
{
    // LiveActivityCenter compares id, tint and duration in addition before it decides that
    // observers need no signal.
    return kind == other.kind && symbol == other.symbol && title == other.title && trailing == other.trailing
        && size == other.size && priority == other.priority;
}

char* toString(const LiveActivity& activity)
{
    // Qt Test releases the returned string with delete[], which matches qstrdup().
    return qstrdup(activity.toString().toUtf8().constData());
}

char* toString(const LiveActivity::Trailing& trailing)
{
    return qstrdup(trailing.toString().toUtf8().constData());
}

} // namespace quorvel
