/*
 * Checks how the expanded panel divides its width among media, calendar and tools, and what the
 * calendar's week strip shows. The split is tested first as plain arithmetic: `columnSlots` turns
 * the module switches into an ordered list of slots and `widths` spreads a given width over them.
 * The widget tests then build the content on the fixture's models and flip the shared preferences
 * while it is open, expecting columns and dividers to come and go at once. Fades and the passing
 * of midnight depend on the virtual clock being advanced.
 */
#include "ColumnsFixture.h"

#include "modules/MediaView.h"
#include "notch/surface/CalendarWeekStrip.h"
#include "notch/surface/ExpandedContent.h"
#include "notch/surface/HeaderRow.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;

using Column = ExpandedContent::Column;
// Lets a test data row carry a list of columns through Qt's meta-type system. The macro has to
// stand at global scope, so it comes before the anonymous namespace.
Q_DECLARE_METATYPE(QList<ExpandedContent::Column>)

namespace {

// The content area of the 680 x 208 panel inside its paddings.
const QSize kContentSize(640, 156);

// Builds an event one hour long. An all-day event gets the same hour, so a test that uses one
// relies on the flag and not on the length.
UpcomingEvent upcomingEvent(const QString& title, const QDateTime& start, bool allDay)
{
    UpcomingEvent e;
    e.title = title;
    e.start = start;
    e.end = start.addSecs(3600);
    e.isAllDay = allDay;
    return e;
}

} // namespace

// The columns layout and its week strip.
class ExpandedContentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::columnsPlatform(); }
    // Runs before each test and each data row. It leaves media and calendar on and every tool off,
    // which is the starting point the layout tests below count on.
    void init() { test::resetLook(); }

    void theModuleSwitchesChooseTheColumnsAndTheirWidths_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<bool>("tools");
        QTest::addColumn<QList<Column>>("columns");
        QTest::addColumn<QList<double>>("widths");
        // 640 wide, 16 between neighbours, dividers 1.
        QTest::newRow("only the tools") << false << false << true << QList<Column>{Column::utilities}
                                        << QList<double>{640};
        // Three slots have two gaps, so 640 - 32 - 1 leaves 607 for the two columns. An equal
        // share would be 303.5, but the tools stop at their cap of 160 and the rest, 447, goes to
        // the neighbour.
        QTest::newRow("media and tools") << true << false << true
                                         << QList<Column>{Column::media, Column::divider, Column::utilities}
                                         << QList<double>{447, 1, 160};
        QTest::newRow("calendar and tools") << false << true << true
                                            << QList<Column>{Column::calendar, Column::divider, Column::utilities}
                                            << QList<double>{447, 1, 160};
        // Neither column has a cap here, so the 607 left after gaps and divider is halved into
        // 303.5 each.
        QTest::newRow("media and calendar") << true << true << false
                                            << QList<Column>{Column::media, Column::divider, Column::calendar}
                                            << QList<double>{303.5, 1, 303.5};
        // Five slots have four gaps and two dividers: 640 - 64 - 2 leaves 574. The tools take 160,
        // and the remaining 414 is split into 207 and 207.
        QTest::newRow("all three") << true << true << true
                                   << QList<Column>{Column::media, Column::divider, Column::calendar, Column::divider,
                                                    Column::utilities}
                                   << QList<double>{207, 1, 207, 1, 160};
        QTest::newRow("only media") << true << false << false << QList<Column>{Column::media} << QList<double>{640};
        // With nothing enabled both lists are empty, so code that takes the first or last slot
        // must check for that.
        QTest::newRow("nothing") << false << false << false << QList<Column>{} << QList<double>{};
    }

    void theModuleSwitchesChooseTheColumnsAndTheirWidths()
    {
        QFETCH(bool, media);
        QFETCH(bool, calendar);
        QFETCH(bool, tools);
        QFETCH(QList<Column>, columns);
        QFETCH(QList<double>, widths);
        const QList<ExpandedContent::Slot> slots = ExpandedContent::columnSlots(media, calendar, tools);
        QList<Column> kinds;
        for (const auto& slot : slots)
            kinds.append(slot.column);
        QCOMPARE(kinds, columns);
        QCOMPARE(ExpandedContent::widths(slots, 640), widths);
        // The tools come last whenever they are on, which also makes `back()` valid. Their cap
        // applies only beside a neighbour; alone they are unbounded, or they could not fill all
        // 640.
        if (tools)
            QCOMPARE(slots.back().maxWidth, media || calendar ? ExpandedContent::utilityCap : ExpandedContent::unbounded);
    }

    void aNarrowRowLetsTheCappedColumnShareEqually()
    {
        // 342 leaves 154.5 for each of two columns: under the cap, so both take the same.
        const auto slots = ExpandedContent::columnSlots(true, false, true);
        // Two gaps and the divider take 33, so 309 is left and halved. In the second case 10 - 33
        // is negative, and both columns are clamped to 0 while the divider keeps its 1.
        QCOMPARE(ExpandedContent::widths(slots, 342), (QList<double>{154.5, 1, 154.5}));
        // Too narrow for anything: nobody gets a negative width.
        QCOMPARE(ExpandedContent::widths(slots, 10), (QList<double>{0, 1, 0}));
    }

    void theEntranceIndexesFollowTheColumns()
    {
        QList<int> indexes;
        for (const auto& slot : ExpandedContent::columnSlots(true, true, true))
            indexes.append(slot.entranceIndex);
        // A divider shares the index of the column before it, so each line enters together with
        // its left neighbour: media and its divider at 1, calendar and its divider at 2, tools at
        // 3.
        QCOMPARE(indexes, (QList<int>{1, 1, 2, 2, 3}));
    }

    void theContentLaysOutTheHeaderAndTheEnabledModules()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        ExpandedContent content(panel.models());
        content.resize(kContentSize);
        content.show();
        QVERIFY(content.media() && content.calendar());
        QCOMPARE(content.header()->geometry().top(), 0);
        const QRectF row = content.moduleRow();
        QCOMPARE(row.top(), content.header()->height() + 8.0);
        // Media and calendar are the only modules on after the reset, so exactly one line
        // separates them.
        QCOMPARE(content.dividerFrames().size(), 1);
        const QRectF divider = content.dividerFrames().front();
        QCOMPARE(divider.width(), 1.0);
        QCOMPARE(divider.height(), row.height());
        // The media view reaches into the padding on its left; the strip begins after the divider.
        QCOMPARE(content.media()->x(), -static_cast<int>(MediaView::leadingOverhang));
        // By the slot widths the divider ends at 320.5 and the calendar starts 16 further on, at
        // 336.5. Asking for 15 leaves room for rounding to whole widget pixels.
        QVERIFY(content.calendar()->x() >= divider.right() + 15);
        // `QRect::right()` is the last pixel inside the rectangle, hence the minus one.
        QCOMPARE(content.calendar()->geometry().right(), kContentSize.width() - 1);

        // Each part waits for its turn in the entrance: the divider is still transparent at first.
        const QPoint middle(static_cast<int>(divider.center().x()), static_cast<int>(divider.center().y()));
        QCOMPARE(QColor(test::rendered(content).pixel(middle)).red(), 0);
        test::runFrames(clock, 1.0);
        const QImage image = test::rendered(content);
        QVERIFY(QColor(image.pixel(middle)).red() > 20);
        // At the same moment the divider's top pixel is still black, so the line is not drawn at
        // full strength over its whole height.
        QCOMPARE(QColor(image.pixel(middle.x(), static_cast<int>(row.top()))).red(), 0);

        // The preference change must rebuild the row synchronously; the clock is not advanced
        // before the checks.
        AppSettings::shared().setShowMedia(false);
        QVERIFY(!content.media());
        QVERIFY(content.dividerFrames().isEmpty());
        QCOMPARE(content.calendar()->x(), 0);
        AppSettings::shared().setShowCalendar(false);
        QVERIFY(!content.calendar());
        // Only the header is drawn.
        const QImage bare = test::rendered(content);
        // The area starts one pixel lower, so an edge of the header that falls on the row's first
        // line after rounding is not counted.
        QCOMPARE(test::litPixels(bare, row.toRect().adjusted(0, 1, 0, 0)), 0);
    }

    void theToolsTakeTheirCappedColumnOrTheWholeRow()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        // One tool is enough to bring the tools column. It is switched on before the content is
        // built, so the column belongs to the first layout instead of being added later.
        AppSettings::shared().setShowClipboard(true);
        ExpandedContent content(panel.models());
        content.resize(kContentSize);
        content.show();
        QVERIFY(content.utilities());
        QCOMPARE(content.utilities()->width(), 160);
        QCOMPARE(content.utilities()->geometry().right(), kContentSize.width() - 1);
        QCOMPARE(content.dividerFrames().size(), 2);
        // No tool is picked in a column built with the panel.
        QVERIFY(!content.utilities()->tab());

        AppSettings::shared().setShowMedia(false);
        AppSettings::shared().setShowCalendar(false);
        QVERIFY(content.dividerFrames().isEmpty());
        // Once it is the only module the column loses its cap and must cover the row from the left
        // edge, at full width and height.
        QCOMPARE(content.utilities()->geometry(), QRect(QPoint(0, static_cast<int>(content.moduleRow().top())),
                                                      QSize(kContentSize.width(), static_cast<int>(content.moduleRow().height()))));
        AppSettings::shared().setShowClipboard(false);
        QVERIFY(!content.utilities());
    }

    void theStripShowsSevenDaysWithTodayInTheMiddle()
    {
        const QDateTime now(QDate(2026, 3, 2), QTime(14, 30));
        const QList<QDateTime> days = CalendarWeekStrip::days(now);
        QCOMPARE(days.size(), 7);
        // Today sits at index 3 with three days on either side. The date is chosen so that the
        // week crosses a month: three days before 2 March 2026 is 27 February.
        QCOMPARE(days[3], now);
        QCOMPARE(days.front().date(), QDate(2026, 2, 27));
        QCOMPARE(days.back().date(), QDate(2026, 3, 5));
        // The days are whole steps from `now` and keep its time of day; they are not cut to
        // midnight.
        QCOMPARE(days.back().time(), now.time());
    }

    void theSubtitleTellsTheNextEvent_data()
    {
        QTest::addColumn<bool>("authorized");
        QTest::addColumn<QList<UpcomingEvent>>("events");
        QTest::addColumn<QString>("text");
        const QDateTime start(QDate(2026, 3, 2), QTime(15, 0));
        // An event is present on purpose: missing access must win over it, so no title is shown.
        QTest::newRow("no access") << false << QList<UpcomingEvent>{upcomingEvent("Standup", start, false)}
                                   << "Allow Calendar in Settings → Access";
        QTest::newRow("nothing") << true << QList<UpcomingEvent>{} << "Nothing for today";
        // The first event in the list decides the text. An all-day one gets a label instead of a
        // start time, and the later event is ignored.
        QTest::newRow("all day") << true << QList<UpcomingEvent>{upcomingEvent("Holiday", start, true), upcomingEvent("Later", start, false)}
                                 << "All day · Holiday";
        QTest::newRow("timed") << true << QList<UpcomingEvent>{upcomingEvent("Standup", start, false)} << "15:00 · Standup";
    }

    void theSubtitleTellsTheNextEvent()
    {
        QFETCH(bool, authorized);
        QFETCH(QList<UpcomingEvent>, events);
        QFETCH(QString, text);
        // The locale is passed in, so the 24-hour "15:00" does not depend on the machine running
        // the test.
        QCOMPARE(CalendarWeekStrip::subtitle(authorized, events, QLocale(QLocale::German, QLocale::Germany)), text);
    }

    void theStripMovesOnAtMidnightAndHighlightsTodayInTheAccent_data()
    {
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QColor>("highlight");
        QTest::newRow("an accent") << "#FF6FA8" << QColor(0xFF, 0x6F, 0xA8);
        // Five hex digits are no form QColor accepts, so the strip must fall back to the default
        // blue.
        QTest::newRow("not a colour") << "#12345" << QColor(0x3D, 0x9B, 0xFF);
    }

    void theStripMovesOnAtMidnightAndHighlightsTodayInTheAccent()
    {
        QFETCH(QString, accent);
        QFETCH(QColor, highlight);
        AppSettings::shared().setAccentHex(accent);
        test::VirtualScheduler clock;
        // The clock is set before the strip exists, so the strip reads this evening as its first
        // `now`.
        clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 30)));
        test::PanelFixture panel;
        CalendarWeekStrip strip(panel.calendar);
        strip.resize(300, 116);
        strip.show();
        QVERIFY(strip.isTicking());
        QCOMPARE(strip.now().date(), QDate(2026, 3, 2));
        // Midnight is 30 seconds away. The extra tenth carries the clock just past it, so the
        // strip's own timer has to have fired.
        clock.advance(30.1);
        QCOMPARE(strip.now().date(), QDate(2026, 3, 3));

        // The middle cell (today) is drawn in the accent; the others are not.
        const QImage image = test::rendered(strip);
        // Antialiased text blends the accent with what lies behind it, so a pixel counts when each
        // channel is within 40 of the wanted colour. The threshold below asks for more than a few
        // stray matches.
        int accentPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                if (std::abs(c.red() - highlight.red()) < 40 && std::abs(c.green() - highlight.green()) < 40
                    && std::abs(c.blue() - highlight.blue()) < 40 && c.value() > 150)
                    ++accentPixels;
            }
        }
        QVERIFY(accentPixels > 10);
        // Without calendar access the strip still draws the days and the request line.
        QVERIFY(!panel.calendar.isAuthorized());
        // For a height of 116 this is the band from row 68 down to the bottom edge.
        QVERIFY(test::litPixels(image, QRect(0, image.height() / 2 + 10, 300, image.height() / 2 - 10)) > 50);
        strip.hide();
        QVERIFY(!strip.isTicking());
    }
};

QUORVEL_TEST(ExpandedContentTest)
#include "tst_ExpandedContent.moc"
