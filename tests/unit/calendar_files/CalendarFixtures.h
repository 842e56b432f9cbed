#pragma once

#include <QByteArray>

// iCalendar texts for the calendar-file tests. Apart from the test class, since the meta-object
// compiler does not read iCalendar inside raw strings.
namespace quorvel::test::calendarText {

// A meeting at 2026-03-10 14:00 UTC for an hour, and a daily stand-up at 09:30 floating (local) time
// from 2026-03-09 for five days, without its 2026-03-11 occurrence, and with its 2026-03-12
// occurrence moved to 11:00.
QByteArray evolutionCalendar();
// An all-day event on 2026-03-10 (one day) and one from 2026-03-11 to 2026-03-13 (two days).
QByteArray allDayEvents();
// A call at 2026-03-10 18:00 in Tokyo (09:00 UTC), with the zone's definition in the file.
QByteArray tokyoCall();
// A call at 2026-03-10 08:00 in New York (12:00 UTC), the zone known only by its name.
QByteArray newYorkCall();
// A cancelled event on 2026-03-10.
QByteArray cancelledEvent();
// An event of the given title at 2026-03-10 16:00 UTC.
QByteArray eventTitled(const QByteArray& title, const QByteArray& uid);

} // namespace quorvel::test::calendarText
