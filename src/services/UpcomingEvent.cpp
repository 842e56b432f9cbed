/*
 * Converts a calendar store event into the panel's value type, filling in whatever the event
 * lacks. The start time is part of the id, so events that share an identifier but start at
 * different moments stay distinct.
 */
#include "services/UpcomingEvent.h"

#include <QUuid>

#include <charconv>
#include <cmath>

namespace quorvel {

UpcomingEvent UpcomingEvent::from(const platform::CalendarEvent& event)
{
    // Without a store identifier, each conversion draws a new UUID, so converting the same event
    // twice gives unequal results.
    const QString identifier = event.eventIdentifier.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const double startSeconds = double(event.startDate.toMSecsSinceEpoch()) / 1000.0;
    const std::optional<QColor> calendarColor = event.calendar ? event.calendar->color : std::nullopt;
    return {
        .id = identifier + QLatin1Char('-') + secondsText(startSeconds),
        .title = event.title.value_or(QStringLiteral("Untitled")),
        .start = event.startDate,
        .end = event.endDate,
        .isAllDay = event.isAllDay,
        .tint = calendarColor.value_or(systemBlue()),
    };
}

QColor UpcomingEvent::systemBlue()
{
    return QColor(0x0A, 0x84, 0xFF); // the system blue of a dark appearance, as the panel is black
}

QString UpcomingEvent::secondsText(double seconds)
{
    const double magnitude = std::fabs(seconds);
    const bool exponent = magnitude != 0 && (magnitude < 1e-4 || magnitude >= 1e16);
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // It adds no terminator, hence the explicit length below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds,
                                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!exponent && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace quorvel
