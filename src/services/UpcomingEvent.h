#pragma once

#include "platform/CalendarStore.h"

#include <QColor>
#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace quorvel {

// One of the next calendar events as the panel shows it.
struct UpcomingEvent {
    // The store's event identifier (or a fresh UUID when it has none), "-", and the start time in
    // seconds since 1970 as decimal text with at least one fractional digit ("…-1700000000.0").
    QString id;
    QString title; // "Untitled" when the event has none
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    QColor tint; // the calendar's colour, else systemBlue()

    bool operator==(const UpcomingEvent&) const = default;

    static UpcomingEvent from(const platform::CalendarEvent& event);
    // The tint of an event whose calendar has no colour.
    static QColor systemBlue();
    // Seconds as decimal text that keeps a fractional part: 1700000000 → "1700000000.0", 0.25 → "0.25";
    // magnitudes of 1e16 and above or below 1e-4 in exponent form ("1e+16").
    static QString secondsText(double seconds);
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::UpcomingEvent)
