/*
 * Builds small iCalendar texts in memory. The public functions pass their event blocks to one
 * helper that adds the calendar header and footer, so a body must consist of complete components
 * whose last line ends in CRLF. Start times come in several forms that mean different things: a
 * trailing Z for UTC, a TZID for a named zone, a bare time for floating local time, and VALUE=DATE
 * for whole days.
 */
#include "CalendarFixtures.h"

namespace quorvel::test::calendarText {

namespace {
QByteArray calendar(const QByteArray& body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quorvel tests//EN\r\n" + body + "END:VCALENDAR\r\n";
}
} // namespace

QByteArray evolutionCalendar()
{
    // Both stand-up components share a UID. The second one's RECURRENCE-ID names the start the
    // rule would have given, 09:30 on the 12th, so it replaces that occurrence. COUNT=5 covers the
    // 9th to the 13th; EXDATE takes out the 11th, which leaves four.
    return calendar("BEGIN:VEVENT\r\nUID:meeting-1\r\nSUMMARY:Design review\r\n"
                    "DTSTART:20260310T140000Z\r\nDTEND:20260310T150000Z\r\nEND:VEVENT\r\n"
                    "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Stand-up\r\n"
                    "DTSTART:20260309T093000\r\nDURATION:PT15M\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                    "EXDATE:20260311T093000\r\nEND:VEVENT\r\n"
                    "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Stand-up (moved)\r\nRECURRENCE-ID:20260312T093000\r\n"
                    "DTSTART:20260312T110000\r\nDTEND:20260312T111500\r\nEND:VEVENT\r\n");
}

QByteArray allDayEvents()
{
    // Holiday has no DTEND, which for a date start means one day. DTEND is exclusive, so Trip
    // covers the 11th and 12th.
    return calendar("BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holiday\r\n"
                    "DTSTART;VALUE=DATE:20260310\r\nEND:VEVENT\r\n"
                    "BEGIN:VEVENT\r\nUID:trip\r\nSUMMARY:Trip\r\n"
                    "DTSTART;VALUE=DATE:20260311\r\nDTEND;VALUE=DATE:20260313\r\nEND:VEVENT\r\n");
}

QByteArray tokyoCall()
{
    // Custom/Tokyo is no name of the system's zone database, so the offset has to come from this
    // VTIMEZONE block.
    return calendar("BEGIN:VTIMEZONE\r\nTZID:Custom/Tokyo\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                    "TZOFFSETFROM:+0900\r\nTZOFFSETTO:+0900\r\nTZNAME:JST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                    "BEGIN:VEVENT\r\nUID:tokyo\r\nSUMMARY:Tokyo call\r\n"
                    "DTSTART;TZID=Custom/Tokyo:20260310T180000\r\nDTEND;TZID=Custom/Tokyo:20260310T183000\r\nEND:VEVENT\r\n");
}

QByteArray newYorkCall()
{
    // New York is already on daylight time on this date, four hours behind UTC.
    return calendar("BEGIN:VEVENT\r\nUID:new-york\r\nSUMMARY:New York call\r\n"
                    "DTSTART;TZID=America/New_York:20260310T080000\r\n"
                    "DTEND;TZID=America/New_York:20260310T083000\r\nEND:VEVENT\r\n");
}

QByteArray cancelledEvent()
{
    return calendar("BEGIN:VEVENT\r\nUID:cancelled\r\nSUMMARY:Called off\r\nSTATUS:CANCELLED\r\n"
                    "DTSTART:20260310T120000Z\r\nDTEND:20260310T130000Z\r\nEND:VEVENT\r\n");
}

QByteArray eventTitled(const QByteArray& title, const QByteArray& uid)
{
    // Title and uid go in unescaped, so a comma, semicolon, backslash or line break must be
    // escaped by the caller.
    return calendar("BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + title +
                    "\r\nDTSTART:20260310T160000Z\r\nDTEND:20260310T170000Z\r\nEND:VEVENT\r\n");
}

} // namespace quorvel::test::calendarText
