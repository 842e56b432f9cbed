/*
 * Checks how a start time in seconds turns into text, and how that text ends up in the identifier
 * of an event that has none of its own. A table feeds the conversion whole, fractional, negative
 * and extreme values; a second test builds two events from one source event and compares their
 * identifiers.
 */
#include "services/UpcomingEvent.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;

class UpcomingEventTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startSecondsReadAsDecimalText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole seconds keep a decimal point") << 1709546400.0 << "1709546400.0";
        QTest::newRow("milliseconds") << 1709546400.25 << "1709546400.25";
        QTest::newRow("shortest form that reads back") << 1709546400.123 << "1709546400.123";
        QTest::newRow("the epoch") << 0.0 << "0.0";
        QTest::newRow("before 1970") << -86400.0 << "-86400.0";
        // Very small and very large values switch to exponent form, with at least two exponent
        // digits: 0.00001 gives 1e-05.
        QTest::newRow("tiny") << 0.00001 << "1e-05";
        QTest::newRow("huge") << 1e16 << "1e+16";
    }

    void startSecondsReadAsDecimalText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(UpcomingEvent::secondsText(seconds), text);
    }

    void eventsWithoutAnIdentifierGetAFreshOneEachTime()
    {
        const platform::CalendarEvent event{.eventIdentifier = std::nullopt,
                                            .title = "Stand-up",
                                            .startDate = QDateTime::fromSecsSinceEpoch(1709546400, Qt::UTC),
                                            .endDate = QDateTime::fromSecsSinceEpoch(1709548200, Qt::UTC),
                                            .isAllDay = false,
                                            .calendar = std::nullopt};
        const UpcomingEvent first = UpcomingEvent::from(event);
        const UpcomingEvent second = UpcomingEvent::from(event);
        // Just the ending is fixed. The part before it differs from call to call, which the next
        // check relies on.
        QVERIFY(first.id.endsWith("-1709546400.0"));
        QVERIFY(first.id != second.id);
        QCOMPARE(first.title, "Stand-up");
    }
};

QUORVEL_TEST(UpcomingEventTest)
#include "tst_UpcomingEvent.moc"
