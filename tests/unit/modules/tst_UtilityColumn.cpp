/*
 * Checks which of the three tools the column shows, and with which tabs, header and actions, as
 * settings, picks and a countdown change. The choice itself is tested first as a pure function
 * over a table, then through real columns on fresh models. The tools are switched through the
 * application's shared settings, so a column has to be built after them, and they are all switched
 * on again at the end. Time runs on a virtual clock, which lets a one-minute countdown end at
 * once.
 */
#include "ModulesPlatform.h"

#include "design/AccentPalette.h"
#include "design/AnimationTicker.h"
#include "modules/ClipboardClearButton.h"
#include "modules/ClipboardList.h"
#include "modules/ModuleHeader.h"
#include "modules/TimerCancelButton.h"
#include "modules/TimerView.h"
#include "modules/TrayClearButton.h"
#include "modules/TrayDragAllPill.h"
#include "modules/TrayView.h"
#include "modules/UtilityColumn.h"
#include "modules/UtilityTab.h"
#include "notch/LiveActivityCenter.h"
#include "preferences/AppSettings.h"
#include "services/ClipboardManager.h"
#include "services/TimerModel.h"
#include "services/TrayModel.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;
using Tool = UtilityColumn::Tool;

// QFETCH carries these types through QVariant. The macro has to stand at global scope, hence the
// full names and the place before the unnamed namespace.
Q_DECLARE_METATYPE(quorvel::UtilityColumn::Tool)
Q_DECLARE_METATYPE(std::optional<quorvel::UtilityColumn::Tool>)

namespace {

// Writes to the shared settings, so the effect outlasts the caller and reaches columns that
// already exist.
void switchTools(bool shelf, bool clipboard, bool timer)
{
    AppSettings& settings = AppSettings::shared();
    settings.setShowShelf(shelf);
    settings.setShowClipboard(clipboard);
    settings.setShowTimer(timer);
}

// One column on fresh models, with the three tools switched as asked.
struct Fixture {
    // The order of the members matters: the timer is given the center's address, and the column
    // works on the models and the clock. Declared last, the column is destroyed first.
    test::VirtualScheduler clock;
    LiveActivityCenter center;
    TimerModel timer{&center};
    ClipboardManager clipboard;
    TrayModel tray;
    // A pointer, so it can be built after the settings are in place and replaced in the middle of
    // a test.
    std::unique_ptr<UtilityColumn> column;

    Fixture(bool shelf, bool clipboardOn, bool timerOn)
    {
        tray.clear();
        switchTools(shelf, clipboardOn, timerOn);
        column = std::make_unique<UtilityColumn>(tray, clipboard, timer, AppSettings::shared());
    }
};

// In the order of the tabs, so comparisons check the order as well as the set.
QList<Tool> tabTools(const UtilityColumn& column)
{
    QList<Tool> tools;
    for (UtilityTab* tab : column.tabs())
        tools.append(tab->tool());
    return tools;
}

// Null if the tool has no tab. The callers use the result unchecked, so ask only for tools that
// are switched on.
UtilityTab* tabFor(const UtilityColumn& column, Tool tool)
{
    for (UtilityTab* tab : column.tabs())
        if (tab->tool() == tool)
            return tab;
    return nullptr;
}

} // namespace

class UtilityColumnTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Called for the set-up it does; the platform it returns is not needed here.
        test::modulesPlatform();
        AnimationTicker::shared().setInstantAnimations(true);
    }
    void cleanupTestCase()
    {
        // The settings are shared with other tests, so the last fixture's choice must not stay
        // behind.
        switchTools(true, true, true);
        AnimationTicker::shared().setInstantAnimations(false);
    }

    void toolsByRawText()
    {
        // Going through allTools() covers a tool added later without a change here.
        for (Tool tool : UtilityColumn::allTools())
            QCOMPARE(UtilityColumn::toolFromRawValue(UtilityColumn::rawValue(tool)), std::optional<Tool>(tool));
        // Matching is case-sensitive: the raw text of a tool is not its title.
        QCOMPARE(UtilityColumn::toolFromRawValue("Timer"), std::nullopt);
        QCOMPARE(UtilityColumn::toolFromRawValue("media"), std::nullopt);
    }

    // The order of precedence is a pick that is still switched on, then the timer during a
    // countdown if it is switched on, then the first tool in the list, and the shelf when the list
    // is empty.
    void theShownTool_data()
    {
        QTest::addColumn<std::optional<Tool>>("tab");
        QTest::addColumn<QList<Tool>>("tools");
        QTest::addColumn<bool>("countdown");
        QTest::addColumn<Tool>("shown");
        const QList<Tool> all{Tool::shelf, Tool::clipboard, Tool::timer};
        QTest::newRow("nothing picked") << std::optional<Tool>() << all << false << Tool::shelf;
        QTest::newRow("a countdown shows the timer") << std::optional<Tool>() << all << true << Tool::timer;
        QTest::newRow("a pick outlasts a countdown") << std::optional(Tool::clipboard) << all << true << Tool::clipboard;
        // The clipboard is picked but not in the list, so the pick is passed over and the
        // countdown decides: timer, not shelf.
        QTest::newRow("a pick switched off falls back to the countdown")
            << std::optional(Tool::clipboard) << QList<Tool>{Tool::shelf, Tool::timer} << true << Tool::timer;
        QTest::newRow("a pick switched off falls back to the first")
            << std::optional(Tool::shelf) << QList<Tool>{Tool::clipboard, Tool::timer} << false << Tool::clipboard;
        // The countdown cannot bring up a timer that is switched off, so the first tool, the
        // clipboard, is shown.
        QTest::newRow("a countdown without the timer") << std::optional<Tool>() << QList<Tool>{Tool::clipboard} << true
                                                       << Tool::clipboard;
        QTest::newRow("no tool at all") << std::optional<Tool>() << QList<Tool>{} << true << Tool::shelf;
    }
    void theShownTool()
    {
        QFETCH(std::optional<Tool>, tab);
        QFETCH(QList<Tool>, tools);
        QFETCH(bool, countdown);
        QFETCH(Tool, shown);
        QCOMPARE(UtilityColumn::active(tab, tools, countdown), shown);
    }

    void threeToolsShowTabsAndTheShelfWithoutItsHeader()
    {
        Fixture f(true, true, true);
        UtilityColumn& column = *f.column;
        QVERIFY(column.showsTabRow());
        QCOMPARE(tabTools(column), (QList<Tool>{Tool::shelf, Tool::clipboard, Tool::timer}));
        QVERIFY(tabFor(column, Tool::shelf)->isActive());
        QVERIFY(!tabFor(column, Tool::clipboard)->isActive());
        QCOMPARE(UtilityTab::labelColor(true, false, accentColor(AccentPalette::fallbackHex)),
                 accentColor(AccentPalette::fallbackHex));
        // QColor stores alpha as an integer, so 0.38 does not come back exactly.
        QVERIFY(qAbs(UtilityTab::labelColor(false, false, Qt::red).alphaF() - 0.38) < 0.01);
        QVERIFY(tabFor(column, Tool::shelf)->sizeHint().width() > tabFor(column, Tool::clipboard)->sizeHint().width());
        QCOMPARE(tabFor(column, Tool::timer)->toolTip(), QStringLiteral("Timer"));
        QCOMPARE(column.paneTool(), std::optional(Tool::shelf));
        // With a tab row the title and actions are in the row, so the pane is built without a
        // header and header() is null.
        QVERIFY(!column.paneShowsHeader());
        QVERIFY(!qobject_cast<TrayView*>(column.pane())->header());
    }

    void aSingleToolShowsAloneWithItsHeaderAndNeverSwitches()
    {
        Fixture f(false, false, true);
        UtilityColumn& column = *f.column;
        QVERIFY(!column.showsTabRow());
        auto* pane = qobject_cast<TimerView*>(column.pane());
        QVERIFY(pane);
        QCOMPARE(pane->header()->title(), QStringLiteral("Timer"));
        f.timer.start(60);
        // The same pane object as before the start, and no tab recorded: with one tool there is
        // nothing to switch.
        QCOMPARE(column.pane(), pane);
        QVERIFY(!column.tab());
    }

    void noToolShowsNothing()
    {
        Fixture f(false, false, false);
        QVERIFY(!f.column->showsTabRow());
        QVERIFY(!f.column->pane());
    }

    void aCountdownStartingSwitchesToTheTimerAndStaysThere()
    {
        Fixture f(true, true, true);
        UtilityColumn& column = *f.column;
        QTest::mouseClick(tabFor(column, Tool::clipboard), Qt::LeftButton);
        QCOMPARE(column.active(), Tool::clipboard);
        QVERIFY(qobject_cast<ClipboardList*>(column.pane()));

        // Starting a countdown replaces the earlier pick, so tab() itself changes and not just the
        // tool shown.
        f.timer.start(60);
        QCOMPARE(column.active(), Tool::timer);
        QCOMPARE(column.tab(), std::optional(Tool::timer));
        f.timer.pause(); // pausing and resuming are no change of "running or paused"
        QTest::mouseClick(tabFor(column, Tool::shelf), Qt::LeftButton);
        // The shelf was picked during the pause; if resuming counted as a start, it would switch
        // back to the timer.
        f.timer.resume();
        QCOMPARE(column.active(), Tool::shelf);

        QTest::mouseClick(tabFor(column, Tool::timer), Qt::LeftButton);
        f.timer.cancel();
        QCOMPARE(column.active(), Tool::timer); // an end does not switch back
    }

    void aCountdownThatRunsOutWithoutAPickFallsBack()
    {
        Fixture f(true, false, true);
        f.timer.start(60);
        // The new column is complete before the old one is destroyed. The old one recorded the
        // timer as its tab when the countdown began; the new one finds it running and records
        // nothing.
        f.column = std::make_unique<UtilityColumn>(f.tray, f.clipboard, f.timer, AppSettings::shared());
        QVERIFY(!f.column->tab());
        QCOMPARE(f.column->active(), Tool::timer); // already running when built: no switch needed
        // A quarter of a second past the 60, so the end has surely been noticed. With no pick to
        // hold the timer, the first tool is shown again.
        f.clock.advance(60.25);
        QVERIFY(f.timer.finishedAt());
        QCOMPARE(f.column->active(), Tool::shelf);
    }

    void theRowCarriesTheShownToolsActions()
    {
        Fixture f(true, true, true);
        UtilityColumn& column = *f.column;
        QVERIFY(column.visibleActions().isEmpty()); // empty shelf

        // The files are not created; the actions depend on the entries in the model.
        QList<QUrl> urls;
        for (int i = 0; i < 2; ++i)
            urls.append(QUrl::fromLocalFile(QStringLiteral("/tmp/modules-test-%1").arg(i)));
        f.tray.add({urls[0]});
        QCOMPARE(column.visibleActions().size(), 1);
        QVERIFY(qobject_cast<TrayClearButton*>(column.visibleActions()[0]));
        f.tray.add({urls[1]});
        QCOMPARE(column.visibleActions().size(), 2);
        // The pill comes before the clear button, so clear moves from index 0 to 1 when the second
        // file arrives.
        auto* pill = qobject_cast<TrayDragAllPill*>(column.visibleActions()[0]);
        QVERIFY(pill);
        QCOMPARE(pill->urls(), urls);
        // The buttons in the row act on the model directly, just as those in a pane's own header
        // would.
        QTest::mouseClick(column.visibleActions()[1], Qt::LeftButton);
        QVERIFY(f.tray.items().isEmpty());

        column.pick(Tool::clipboard);
        QVERIFY(column.visibleActions().isEmpty());
        ClipboardHistory history;
        history.insert(ClipItem(ClipItem::Kind::text("x"), QDateTime()));
        // Set from outside while the clipboard is shown; the row has to notice the change without
        // a new pick.
        f.clipboard.setHistory(history);
        QCOMPARE(column.visibleActions().size(), 1);
        QTest::mouseClick(column.visibleActions()[0], Qt::LeftButton);
        QVERIFY(f.clipboard.history().items.isEmpty());

        column.pick(Tool::timer);
        QVERIFY(column.visibleActions().isEmpty());
        f.timer.start(60);
        QCOMPARE(column.visibleActions().size(), 1);
        QVERIFY(qobject_cast<TimerCancelButton*>(column.visibleActions()[0]));
        f.clock.advance(60.25); // finished: nothing to cancel
        QVERIFY(column.visibleActions().isEmpty());
    }

    void switchingThePickedToolOffFallsBack()
    {
        Fixture f(true, true, true);
        UtilityColumn& column = *f.column;
        column.pick(Tool::clipboard);
        // No call to the column follows: it listens to the settings and rebuilds tabs and pane
        // itself.
        AppSettings::shared().setShowClipboard(false);
        QCOMPARE(column.active(), Tool::shelf);
        QCOMPARE(tabTools(column), (QList<Tool>{Tool::shelf, Tool::timer}));
        // One tool is left, so the row goes and the pane is given the header it did without
        // before.
        AppSettings::shared().setShowTimer(false);
        QVERIFY(!column.showsTabRow());
        QVERIFY(column.paneShowsHeader());
        QVERIFY(qobject_cast<TrayView*>(column.pane())->header());
        // Falling back changed what is shown but not the pick, so the clipboard returns as soon as
        // it is allowed.
        AppSettings::shared().setShowClipboard(true);
        QCOMPARE(column.active(), Tool::clipboard); // the pick is still there
    }
};

// Needs the moc include below, because the Q_OBJECT class is defined in this .cpp file.
QUORVEL_TEST(UtilityColumnTest)
#include "tst_UtilityColumn.moc"
