#include "ModulesPlatform.h"

#include "design/AccentPalette.h"
#include "design/AnimationTicker.h"
#include "design/SymbolName.h"
#include "modules/CountdownRing.h"
#include "modules/PresetChip.h"
#include "modules/ModuleSymbol.h"
#include "modules/TimerCancelButton.h"
#include "modules/TimerControl.h"
#include "modules/TimerView.h"
#include "notch/LiveActivityCenter.h"
#include "preferences/AppSettings.h"
#include "services/TimerModel.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;

namespace {

QStringList chipLabels(const QWidget& view)
{
    QStringList labels;
    for (PresetChip* chip : view.findChildren<PresetChip*>())
        labels.append(chip->label());
    return labels;
}

PresetChip* chip(const QWidget& view, const QString& label)
{
    for (PresetChip* chip : view.findChildren<PresetChip*>())
        if (chip->label() == label)
            return chip;
    return nullptr;
}

TimerControl* extendControl(const TimerView& view)
{
    for (TimerControl* control : view.findChildren<TimerControl*>())
        if (control->symbol() == "goforward.60"_sym)
            return control;
    return nullptr;
}

} // namespace

class TimerViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::modulesPlatform();
        AnimationTicker::shared().setInstantAnimations(true);
    }
    void cleanupTestCase() { AnimationTicker::shared().setInstantAnimations(false); }

    void theCompactPaneLeavesOutTheHour_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("full") << false << QStringList{"1 min", "5 min", "10 min", "25 min", "1 hr"};
        QTest::newRow("compact") << true << QStringList{"1 min", "5 min", "10 min", "25 min"};
    }
    void theCompactPaneLeavesOutTheHour()
    {
        QFETCH(bool, compact);
        QFETCH(QStringList, labels);
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, compact, true, AppSettings::shared());
        QCOMPARE(view.currentFace(), TimerView::Face::idle);
        QCOMPARE(chipLabels(view), labels);
        QVERIFY(view.cancelButton()->isHidden());
    }

    void aPresetStartsTheRingWhichFollowsTheClock()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, true, true, AppSettings::shared());
        QTest::mouseClick(chip(view, "5 min"), Qt::LeftButton);
        QVERIFY(timer.state().isRunning());
        QCOMPARE(view.currentFace(), TimerView::Face::running);
        QVERIFY(!view.cancelButton()->isHidden());
        QCOMPARE(view.ring()->ringSize(), 54.0);
        QCOMPARE(view.ring()->progress(), 0.0);

        clock.advance(150);
        QCOMPARE(view.ring()->remaining(), 150.0);
        QCOMPARE(view.ring()->progress(), 0.5);
        QCOMPARE(view.playPauseControl()->symbol(), "pause.fill"_sym);
    }

    void theArcStaysHiddenUntilItOutgrowsItsCaps_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("shown");
        QTest::newRow("start") << 104.0 << 0.0 << false;
        QTest::newRow("just under a line width") << 104.0 << 0.0238 << false;
        QTest::newRow("just over a line width") << 104.0 << 0.0239 << true;
        QTest::newRow("compact half way") << 54.0 << 0.5 << true;
        QTest::newRow("compact under its 4.05 line") << 54.0 << 0.023 << false;
    }
    void theArcStaysHiddenUntilItOutgrowsItsCaps()
    {
        QFETCH(double, size);
        QFETCH(double, progress);
        QFETCH(bool, shown);
        QCOMPARE(CountdownRing::showsArc(progress, size), shown);
    }

    void lineWidthHasAFloor_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("width");
        QTest::newRow("full") << 104.0 << 7.8;
        QTest::newRow("compact") << 54.0 << 4.05;
        QTest::newRow("small") << 30.0 << 3.0;
    }
    void lineWidthHasAFloor()
    {
        QFETCH(double, size);
        QFETCH(double, width);
        QVERIFY(qFuzzyCompare(CountdownRing::lineWidth(size), width));
    }

    void theLastTenSecondsPulseInOrange_data()
    {
        QTest::addColumn<double>("remaining");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("pulse");
        QTest::addColumn<bool>("orange");
        QTest::newRow("0:11 calm") << 10.5 << false << false << 1.0 << false;
        QTest::newRow("0:10 urgent, even") << 9.5 << false << false << 1.0 << true;
        QTest::newRow("0:09 swells") << 8.2 << false << false << CountdownRing::pulseScale << true;
        QTest::newRow("0:01 swells") << 0.4 << false << false << CountdownRing::pulseScale << true;
        QTest::newRow("0:00 settles") << 0.0 << false << false << 1.0 << true;
        QTest::newRow("paused") << 8.2 << true << false << 1.0 << false;
        QTest::newRow("reduce motion keeps the colour") << 8.2 << false << true << 1.0 << true;
    }
    void theLastTenSecondsPulseInOrange()
    {
        QFETCH(double, remaining);
        QFETCH(bool, paused);
        QFETCH(bool, reduceMotion);
        QFETCH(double, pulse);
        QFETCH(bool, orange);
        const QColor accent = accentColor(AccentPalette::fallbackHex);
        QCOMPARE(CountdownRing::pulseFactor(remaining, paused, reduceMotion), pulse);
        QCOMPARE(CountdownRing::arcColor(remaining, paused, accent) != accent, orange);
    }

    void addingAMinuteWhilePausedKeepsItPaused()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, false, true, AppSettings::shared());
        QTest::mouseClick(chip(view, "5 min"), Qt::LeftButton);
        clock.advance(10);
        QCOMPARE(view.shownStatus(), QStringLiteral("Counting down"));
        QTest::mouseClick(view.playPauseControl(), Qt::LeftButton);
        QVERIFY(timer.state().pausedRemaining);
        QCOMPARE(view.playPauseControl()->symbol(), "play.fill"_sym);
        QCOMPARE(view.shownStatus(), QStringLiteral("Paused"));
        QVERIFY(view.ring()->isPaused());

        TimerControl* extend = extendControl(view);
        QCOMPARE(extend->toolTip(), QStringLiteral("Add a minute"));
        QTest::mouseClick(extend, Qt::LeftButton);
        QCOMPARE(timer.state().pausedRemaining, std::optional<double>(350));
        QCOMPARE(timer.state().total, 360.0);
        QVERIFY(!timer.state().isRunning());
        clock.advance(5);
        QCOMPARE(view.ring()->remaining(), 350.0); // still frozen

        QTest::mouseClick(view.playPauseControl(), Qt::LeftButton);
        QVERIFY(timer.state().isRunning());
        QCOMPARE(view.playPauseControl()->symbol(), "pause.fill"_sym);
    }

    void theFinishedFaceOffersAgainAndDone()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, true, true, AppSettings::shared());
        QTest::mouseClick(chip(view, "1 min"), Qt::LeftButton);
        clock.advance(60.25);
        QCOMPARE(view.currentFace(), TimerView::Face::finished);
        QVERIFY(view.cancelButton()->isHidden());
        QCOMPARE(view.faceWidget()->findChild<ModuleSymbol*>()->symbolSize(), 18.0);
        QCOMPARE(chipLabels(view), (QStringList{"Again", "Done"}));

        QTest::mouseClick(chip(view, "Again"), Qt::LeftButton);
        QCOMPARE(view.currentFace(), TimerView::Face::running);
        QCOMPARE(timer.state().total, 60.0);
        clock.advance(60.25);
        QTest::mouseClick(chip(view, "Done"), Qt::LeftButton);
        QCOMPARE(view.currentFace(), TimerView::Face::idle);
        QVERIFY(!timer.finishedAt());
    }

    void cancelEndsTheCountdownFromTheHeader()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, false, true, AppSettings::shared());
        timer.start(600);
        QCOMPARE(view.cancelButton()->toolTip(), QStringLiteral("Cancel the timer"));
        QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
        QVERIFY(timer.state().isIdle());
        QCOMPARE(view.currentFace(), TimerView::Face::idle);
        QVERIFY(!view.ring());
    }

    void theRedrawRunsOnlyWhileTheRunningFaceIsShown()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        const int idle = clock.pendingCount();
        {
            TimerView view(timer, true, true, AppSettings::shared());
            QCOMPARE(clock.pendingCount(), idle);
            timer.start(120);
            const int running = clock.pendingCount();
            timer.cancel();
            QCOMPARE(clock.pendingCount(), running - 2); // the model's ticker and the face's redraw
        }
    }
};

QUORVEL_TEST(TimerViewTest)
#include "tst_TimerView.moc"
