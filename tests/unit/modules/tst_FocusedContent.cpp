/*
 * Checks the focused layout, which shows one module at a time with a row of pills to switch
 * between them. The module shown follows from the user's pick, a running countdown, playing media
 * and the modules switched on in AppSettings; the rule is tested as a plain function and then
 * through the widget. Further tests cover the animated swap after a pick, the media view's extra
 * room, and the spring that a new track sets off. The settings, the animation ticker and the
 * simulated platform are shared by the process, so tests set the modules they need and put back
 * what they change.
 */
#include "ModulesPlatform.h"

#include "design/AccentPalette.h"
#include "design/AnimationTicker.h"
#include "modules/ClipboardList.h"
#include "modules/FocusedCalendar.h"
#include "modules/FocusedContent.h"
#include "modules/FocusedContentSwap.h"
#include "modules/FocusedMedia.h"
#include "modules/FocusedScrubber.h"
#include "modules/SwitcherPill.h"
#include "modules/TimerView.h"
#include "modules/TrayView.h"
#include "notch/NotchViewModel.h"
#include "notch/surface/HeaderRow.h"
#include "preferences/AppSettings.h"
#include "services/NowPlayingManager.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QJsonObject>
#include <QTest>

using namespace quorvel;
using Module = FocusedContent::Module;

// Both the plain and the optional module appear as QTest data columns, and each needs its own
// declaration.
Q_DECLARE_METATYPE(quorvel::FocusedContent::Module)
Q_DECLARE_METATYPE(std::optional<quorvel::FocusedContent::Module>)

namespace {

// Sets all five switches, so a test does not depend on what the one before it left on. A live
// FocusedContent reacts to these changes, one setter after another.
void switchModules(bool media, bool calendar, bool shelf, bool clipboard, bool timer)
{
    AppSettings& settings = AppSettings::shared();
    settings.setShowMedia(media);
    settings.setShowCalendar(calendar);
    settings.setShowShelf(shelf);
    settings.setShowClipboard(clipboard);
    settings.setShowTimer(timer);
}

// Serves as the expected order of the pills and as the full list of available modules in the data
// rows.
const QList<Module> all{Module::media, Module::calendar, Module::shelf, Module::clipboard, Module::timer};

// Translates pills back into modules by their symbol. The result keeps the order of the pills, so
// comparing it with the list above checks the order as well as the set.
QList<Module> pillModules(const FocusedContent& content)
{
    QList<Module> modules;
    for (SwitcherPill* pill : content.pills())
        for (Module module : all)
            if (FocusedContent::symbol(module) == pill->symbol())
                modules.append(module);
    return modules;
}

// Returns null when the module has no pill. The tests look a pill up again after every change and
// do not hold on to the pointer.
SwitcherPill* pillFor(const FocusedContent& content, Module module)
{
    for (SwitcherPill* pill : content.pills())
        if (pill->symbol() == FocusedContent::symbol(module))
            return pill;
    return nullptr;
}

} // namespace

class FocusedContentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::modulesPlatform();
        AnimationTicker::shared().setInstantAnimations(true);
    }
    // Leaves every module on, the accent at its fallback and animations running normally for test
    // classes that run later in the same process.
    void cleanupTestCase()
    {
        switchModules(true, true, true, true, true);
        AppSettings::shared().setAccentHex(AccentPalette::fallbackHex);
        AnimationTicker::shared().setInstantAnimations(false);
    }

    void modulesByRawText()
    {
        // Every module has to survive the trip to text and back. Unknown text and a different case
        // give no module at all, with no default in their place.
        for (Module module : FocusedContent::allModules())
            QCOMPARE(FocusedContent::moduleFromRawValue(FocusedContent::rawValue(module)), std::optional(module));
        QCOMPARE(FocusedContent::moduleFromRawValue("battery"), std::nullopt);
        QCOMPARE(FocusedContent::moduleFromRawValue("Media"), std::nullopt);
    }

    // Together the rows fix an order: a pick that is still available, then a countdown if the
    // timer module is on, then playing media, then the first available module, and media when
    // there is none.
    void theModuleShown_data()
    {
        QTest::addColumn<std::optional<Module>>("focus");
        QTest::addColumn<QList<Module>>("available");
        QTest::addColumn<bool>("showTimer");
        QTest::addColumn<bool>("countdown");
        QTest::addColumn<bool>("showMedia");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<Module>("shown");
        const std::optional<Module> none;
        QTest::newRow("nothing going on") << none << all << true << false << true << false << Module::media;
        QTest::newRow("countdown before media") << none << all << true << true << true << true << Module::timer;
        QTest::newRow("countdown without the timer module") << none << QList<Module>{Module::media, Module::calendar} << false
                                                            << true << true << true << Module::media;
        // Calendar stands first in the list on purpose. Media can win here only because it is
        // playing, and not because it happens to be the first available module.
        QTest::newRow("playing media") << none << QList<Module>{Module::calendar, Module::media} << true << false << true
                                       << true << Module::media;
        QTest::newRow("a pick outlasts a countdown") << std::optional(Module::calendar) << all << true << true << true << true
                                                     << Module::calendar;
        // The pick is not in the available list, and nothing is running or playing, so the first
        // available module, the shelf, is shown.
        QTest::newRow("a pick switched off falls back")
            << std::optional(Module::calendar) << QList<Module>{Module::shelf, Module::clipboard} << false << false << false
            << false << Module::shelf;
        QTest::newRow("nothing on shows media") << none << QList<Module>{} << false << false << false << false << Module::media;
    }
    void theModuleShown()
    {
        QFETCH(std::optional<Module>, focus);
        QFETCH(QList<Module>, available);
        QFETCH(bool, showTimer);
        QFETCH(bool, countdown);
        QFETCH(bool, showMedia);
        QFETCH(bool, playing);
        QFETCH(Module, shown);
        QCOMPARE(FocusedContent::resolvedFocus({focus, available, showTimer, countdown, showMedia, playing}), shown);
    }

    void pillsSwitchTheModuleAndAPickOutlastsACountdown()
    {
        test::VirtualScheduler clock;
        switchModules(true, true, true, true, true);
        NotchViewModel model;
        FocusedContent content(model.panelModels(), AppSettings::shared());
        // Nothing has been picked and nothing is running, so the first module shows and the pills
        // stand in the order of the modules.
        QCOMPARE(pillModules(content), all);
        QCOMPARE(content.shownModule(), std::optional(Module::media));
        QVERIFY(qobject_cast<FocusedMedia*>(content.moduleView()));
        QVERIFY(pillFor(content, Module::media)->isActive());
        QCOMPARE(pillFor(content, Module::media)->toolTip(), QStringLiteral("Now Playing"));

        QTest::mouseClick(pillFor(content, Module::calendar), Qt::LeftButton);
        QCOMPARE(content.shownModule(), std::optional(Module::calendar));
        QVERIFY(qobject_cast<FocusedCalendar*>(content.moduleView()));
        QVERIFY(pillFor(content, Module::calendar)->isActive());
        QVERIFY(!pillFor(content, Module::media)->isActive());

        // A countdown would come before media if nothing had been picked. The settings change
        // below makes the layout decide again while it runs, and the pick has to hold.
        model.timer().start(60);
        AppSettings::shared().setShowWeather(!AppSettings::shared().showWeather()); // any redraw of the layout
        QCOMPARE(content.resolvedFocus(), Module::calendar);

        QTest::mouseClick(pillFor(content, Module::clipboard), Qt::LeftButton);
        auto* list = qobject_cast<ClipboardList*>(content.moduleView());
        QVERIFY(list);
        QVERIFY(list->header()); // the full list, with its header
        // Ends the countdown before the model goes away.
        model.timer().cancel();
    }

    void aPickedModuleSwitchedOffFallsBackAndLosesItsPill()
    {
        test::VirtualScheduler clock;
        switchModules(true, true, true, true, true);
        NotchViewModel model;
        // The countdown is already running when the content is built, so the timer must be its
        // very first module.
        model.timer().start(300);
        FocusedContent content(model.panelModels(), AppSettings::shared());
        QCOMPARE(content.shownModule(), std::optional(Module::timer)); // a countdown, nothing picked
        QVERIFY(qobject_cast<TimerView*>(content.moduleView()));
        content.pick(Module::shelf);
        AppSettings::shared().setShowShelf(false);
        // The fallback goes through the whole rule again. With a countdown still running that
        // gives the timer, and not the first module in the list.
        QCOMPARE(content.shownModule(), std::optional(Module::timer));
        QVERIFY(!pillModules(content).contains(Module::shelf));
        model.timer().cancel();
    }

    void oneModuleShowsWithoutPillsAndNoneShowsMedia()
    {
        test::VirtualScheduler clock;
        // With a single module there is nothing to switch to, so no pills are made.
        switchModules(false, false, true, false, false);
        NotchViewModel model;
        FocusedContent content(model.panelModels(), AppSettings::shared());
        QVERIFY(content.pills().isEmpty());
        QVERIFY(qobject_cast<TrayView*>(content.moduleView()));
        // Now no module is on. Media is shown all the same, although its own switch is off, so the
        // panel is never empty.
        AppSettings::shared().setShowShelf(false);
        QVERIFY(content.pills().isEmpty());
        QVERIFY(qobject_cast<FocusedMedia*>(content.moduleView()));
    }

    void anInvalidAccentLightsThePillInTheDefaultBlue()
    {
        // Text that is not a colour must not leave the pill black or invisible; it gets the
        // fallback accent.
        QCOMPARE(SwitcherPill::symbolColor(true, false, accentColor(QStringLiteral("not a colour"))),
                 QColor(0x3D, 0x9B, 0xFF));
        // The first flag outweighs the second: both together give 0.14, the second alone 0.07, and
        // neither gives no capsule.
        QCOMPARE(SwitcherPill::capsuleOpacity(true, true), 0.14);
        QCOMPARE(SwitcherPill::capsuleOpacity(false, true), 0.07);
        QCOMPARE(SwitcherPill::capsuleOpacity(false, false), 0.0);
    }

    void theCalendarListsUpToThreeEventsOrSaysWhy()
    {
        // Missing access is reported even when events are passed in, so the permission is checked
        // before the list. An empty message, as in the third check, means that the events
        // themselves are shown.
        QCOMPARE(FocusedCalendar::message(false, {UpcomingEvent{}}), QStringLiteral("Allow Calendar in Settings → Access"));
        QCOMPARE(FocusedCalendar::message(true, {}), QStringLiteral("Nothing for today"));
        QVERIFY(FocusedCalendar::message(true, {UpcomingEvent{}}).isEmpty());
        UpcomingEvent allDay;
        allDay.isAllDay = true;
        QCOMPARE(FocusedCalendar::timeText(allDay, QLocale::c()), QStringLiteral("All day"));
        // Seven days with today in the middle, across a month's end.
        const QDateTime now(QDate(2026, 1, 30), QTime(9, 0));
        const QList<QDateTime> days = FocusedCalendar::stripDays(now);
        // The strip runs from three days before to three days after, here 27 January to 2
        // February. The title still names the month of today, not that of the last day.
        QCOMPARE(days.size(), 7);
        QCOMPARE(days[3], now);
        QCOMPARE(days[6].date(), QDate(2026, 2, 2));
        QCOMPARE(FocusedCalendar::monthTitle(now, QLocale(QLocale::English)), QStringLiteral("January"));
    }

    // Opacities cross over in a straight line, and each scale covers 3 %. Half way, the incoming
    // view is at 0.97 + 0.03 × 0.5 = 0.985 and the outgoing one at 1 - 0.03 × 0.5 = 0.985.
    void theSwappedViewsLook_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("incomingOpacity");
        QTest::addColumn<double>("incomingScale");
        QTest::addColumn<double>("outgoingOpacity");
        QTest::addColumn<double>("outgoingScale");
        QTest::newRow("start") << 0.0 << 0.0 << 0.97 << 1.0 << 1.0;
        QTest::newRow("middle") << 0.5 << 0.5 << 0.985 << 0.5 << 0.985;
        QTest::newRow("end") << 1.0 << 1.0 << 1.0 << 0.0 << 0.97;
    }
    void theSwappedViewsLook()
    {
        QFETCH(double, progress);
        QFETCH(double, incomingOpacity);
        QFETCH(double, incomingScale);
        QFETCH(double, outgoingOpacity);
        QFETCH(double, outgoingScale);
        QCOMPARE(FocusedContentSwap::incomingOpacity(progress), incomingOpacity);
        QCOMPARE(FocusedContentSwap::incomingScale(progress), incomingScale);
        QCOMPARE(FocusedContentSwap::outgoingOpacity(progress), outgoingOpacity);
        QCOMPARE(FocusedContentSwap::outgoingScale(progress), outgoingScale);
    }

    // Both rows run through the same expectations, so reduced motion must change nothing about
    // this swap.
    void aPickSwapsTheModuleOnItsSpringOtherChangesAtOnce_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("motion") << false;
        QTest::newRow("reduce motion keeps the spring") << true;
    }
    void aPickSwapsTheModuleOnItsSpringOtherChangesAtOnce()
    {
        QFETCH(bool, reduceMotion);
        test::modulesPlatform().accessibilityOptions->set(reduceMotion, false);
        // The class runs with instant animations, which would finish the swap within the click and
        // leave nothing to observe. The end of the test switches them back.
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        switchModules(true, true, true, true, true);
        NotchViewModel model;
        FocusedContent content(model.panelModels(), AppSettings::shared());
        content.resize(480, 180);
        content.show();
        // Lets everything from the first showing settle, so that a swap seen later can only come
        // from the click.
        clock.runUntilIdle();
        const FocusedContentSwap& swap = content.swap();
        QVERIFY(!swap.isSwapping());

        QTest::mouseClick(pillFor(content, Module::calendar), Qt::LeftButton);
        QWidget* calendar = content.moduleView();
        QVERIFY(qobject_cast<FocusedCalendar*>(calendar));
        QVERIFY(swap.isSwapping());
        QCOMPARE(swap.progress(), 0.0); // the new view invisible at 97 %, the old one as it was
        // The view is drawn through an effect while it swaps. The effect has to be gone
        // afterwards, as checked below.
        QVERIFY(calendar->graphicsEffect());
        // Stops the swap part of the way. The bounds are wide because the point is that it is
        // moving, not its exact position.
        clock.advance(0.15);
        QVERIFY(swap.progress() > 0.3 && swap.progress() < 0.95); // half its response in
        clock.advance(1);
        QVERIFY(!swap.isSwapping());
        QCOMPARE(swap.progress(), 1.0);
        QVERIFY(!calendar->graphicsEffect()); // settled views draw directly

        // A module switched off is not a pick: the view changes at once.
        AppSettings::shared().setShowCalendar(false);
        // The shown module has just been switched off, so the layout must replace it by itself.
        // The new view has neither a swap nor an effect, not even for a moment.
        QVERIFY(content.moduleView() != calendar);
        QVERIFY(!swap.isSwapping());
        QVERIFY(!content.moduleView()->graphicsEffect());
        switchModules(true, true, true, true, true);
        AnimationTicker::shared().setInstantAnimations(true);
        test::modulesPlatform().accessibilityOptions->set(false, false);
    }

    void theMediaViewGetsRoomForItsGlowUnderTheHeaderAndPills()
    {
        test::VirtualScheduler clock;
        switchModules(true, true, true, true, true);
        NotchViewModel model;
        FocusedContent content(model.panelModels(), AppSettings::shared());
        content.resize(480, 180);
        content.show();
        // The geometry is read below, so pending layout work has to be done first.
        QCoreApplication::processEvents();
        const QRect header = content.header()->geometry();
        const QRect pills = content.pills().first()->parentWidget()->geometry();
        // The space left between header and pills, less the spacing on both sides. QRect::bottom()
        // is the last row inside the rectangle, hence the + 1: a header at 0 that is 24 high has
        // its bottom at 23, and the slot starts at 24 plus the spacing.
        const QRect slot(0, header.bottom() + 1 + FocusedContent::spacing, content.width(),
                         pills.top() - FocusedContent::spacing - (header.bottom() + 1 + FocusedContent::spacing));
        QWidget* media = content.moduleView();
        // The media view is larger than its slot by the overhang, so the glow has somewhere to be
        // drawn without being clipped.
        QCOMPARE(media->geometry(), slot.marginsAdded(FocusedMedia::overhang));
        // area() is the slot in the view's own coordinates. It starts at (0, 30) because the view
        // reaches 30 points above the slot and not at all to its left.
        QCOMPARE(qobject_cast<FocusedMedia*>(media)->area(), QRectF(QRect(QPoint(0, 30), slot.size())));
        // Stacked under the header and the pills, so the glow does not cover them.
        QVERIFY(content.children().indexOf(media) < content.children().indexOf(content.header()));
        QVERIFY(content.children().indexOf(media) < content.children().indexOf(content.pills().first()->parentWidget()));

        // Picked while animations are instant, so the calendar has its final geometry at once.
        content.pick(Module::calendar);
        QCOMPARE(content.moduleView()->geometry(), slot); // nothing of its own spills out
    }

    void aNewTrackChangesTheFocusedRowOnItsSpring()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        NotchViewModel model;
        NowPlayingManager& media = model.media();
        // This track has no duration, so there is no position to show and no scrubber is made.
        media.apply(QJsonObject{{"title", "Live"}, {"artist", "Radio"}, {"playing", true}});
        // Runs the background work that applying a track leaves behind; the same call follows each
        // apply below before anything is checked.
        clock.drainBackground();
        FocusedMedia view(media);
        view.resize(480, 120);
        view.show();
        // A track that was already there when the view was built counts as settled and does not
        // animate in.
        QCOMPARE(view.rowChange(), 1.0);
        QVERIFY(!view.scrubber());

        // The first track with a duration: the row changes and the bar appears, both in the same
        // step.
        media.apply(QJsonObject{{"title", "Song"}, {"artist", "Artist"}, {"playing", true}, {"duration", 180}});
        clock.drainBackground();
        QCOMPARE(view.rowChange(), 0.0);
        QVERIFY(view.scrubber());
        QCOMPARE(view.scrubber()->presence(), 0.0); // the bar comes in with the row
        clock.advance(0.15);
        QVERIFY(view.rowChange() > 0.3 && view.rowChange() < 0.95);
        // The bar has no timing of its own while it comes in; it follows the row's spring exactly.
        QCOMPARE(view.scrubber()->presence(), view.rowChange());
        clock.advance(1);
        QCOMPARE(view.rowChange(), 1.0);
        QCOMPARE(view.scrubber()->presence(), 1.0);

        // The next track keeps its bar as it is; leaving the playing row has no spring.
        media.apply(QJsonObject{{"title", "Next"}, {"artist", "Artist"}, {"playing", true}, {"duration", 200}});
        clock.drainBackground();
        QCOMPARE(view.rowChange(), 0.0);
        // Both tracks have a duration, so the bar stays fully present while the row's change
        // starts again from 0.
        QCOMPARE(view.scrubber()->presence(), 1.0);
        clock.advance(1);
        // An empty title and artist with playing off means that there is no track. The row change
        // reads 1.0 without the clock moving, so this way out is immediate.
        media.apply(QJsonObject{{"title", ""}, {"artist", ""}, {"playing", false}});
        clock.drainBackground();
        QVERIFY(!view.showsTrack());
        QCOMPARE(view.rowChange(), 1.0);
        AnimationTicker::shared().setInstantAnimations(true);
    }

    void theBarCountsTheTimeDown_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("half way") << 90.0 << 180.0 << "-1:30";
        // The difference is -20 s and is held at zero, so the text never counts past the end.
        QTest::newRow("a stale position past the end") << 200.0 << 180.0 << "-0:00";
        // 59.6 s are left and are rounded to 60 before being split into minutes and seconds;
        // cutting off the fraction would show 0:59.
        QTest::newRow("rounding") << 0.4 << 60.0 << "-1:00";
    }
    void theBarCountsTheTimeDown()
    {
        QFETCH(double, elapsed);
        QFETCH(double, duration);
        QFETCH(QString, remaining);
        QCOMPARE(FocusedScrubber::remainingText(elapsed, duration), remaining);
    }
};

QUORVEL_TEST(FocusedContentTest)
#include "tst_FocusedContent.moc"
