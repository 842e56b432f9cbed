/*
 * Drives a TimerView and its TimerModel on a virtual clock and checks the idle, running and
 * finished faces, the countdown ring, the fades between faces, the bell and the rolling digits. A
 * click or a direct model call changes the model first and the view swaps its face in a later turn
 * of the scheduler, so the tests run or advance the clock before they look at the face. Animations
 * are switched to instant for the whole class through the shared AnimationTicker; tests that
 * measure half-way values also declare test::LiveAnimations. Pure calculations of the ring are
 * checked through static functions in data-driven tests, without a view.
 */
#include "ModulesPlatform.h"
#include "PaneFrames.h"

#include "design/AccentPalette.h"
#include "design/ContentCrossfade.h"
#include "design/NotchFont.h"
#include "design/NumericText.h"
#include "design/AnimationTicker.h"
#include "design/SymbolName.h"
#include "modules/CountdownRing.h"
#include "modules/PresetChip.h"
#include "modules/TimerBell.h"
#include "modules/TimerCancelButton.h"
#include "modules/TimerControl.h"
#include "modules/TimerView.h"
#include "notch/LiveActivityCenter.h"
#include "preferences/AppSettings.h"
#include "services/TimerModel.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QTest>

using namespace quorvel;

// Lets the enum travel through a test data column, since addColumn and QFETCH work on Qt's meta
// types. The macro specialises a Qt template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(quorvel::NumericText::Direction)

namespace {

// Collects labels in the order findChildren yields the chips, so comparing the result checks the
// order and the absence of extra chips, not just presence. Visibility plays no part.
QStringList chipLabels(const QWidget& view)
{
    QStringList labels;
    for (PresetChip* chip : view.findChildren<PresetChip*>())
        labels.append(chip->label());
    return labels;
}

// Looks the chip up afresh by label, because the chips change with the face: the presets on the
// idle one, Again and Done on the finished one. Gives nullptr when no chip carries the label.
PresetChip* chip(const QWidget& view, const QString& label)
{
    for (PresetChip* chip : view.findChildren<PresetChip*>())
        if (chip->label() == label)
            return chip;
    return nullptr;
}

// Tells the control apart from the other TimerControls by its symbol, as the play and pause
// control is of the same type. Gives nullptr when none shows that symbol.
TimerControl* extendControl(const TimerView& view)
{
    for (TimerControl* control : view.findChildren<TimerControl*>())
        if (control->symbol() == "goforward.60"_sym)
            return control;
    return nullptr;
}

// The height of the ink's centre in `image` (white on black), or -1 without ink.
double inkCentre(const QImage& image)
{
    double weighted = 0;
    double total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The mean row is weighted by brightness, so antialiased edges count in part. Equal
            // ink on rows 10 and 20 gives 15. Black pixels weigh nothing, which is why the
            // background must be black.
            const double ink = qGray(image.pixel(x, y));
            weighted += ink * y;
            total += ink;
        }
    return total > 0 ? weighted / total : -1;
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
    // The ticker is shared by the whole process, so the setting would otherwise outlast this
    // class.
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
        // The clock is declared first and so destroyed last: the view goes before the model, the
        // model before the center, and all of them before the clock they ran on. The other tests
        // keep the same order.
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
        clock.runUntilIdle(); // the face follows in the next turn
        QVERIFY(timer.state().isRunning());
        QCOMPARE(view.currentFace(), TimerView::Face::running);
        // isHidden() reads the button's own state. The view is never shown in this test, so
        // isVisible() would be false whatever the face.
        QVERIFY(!view.cancelButton()->isHidden());
        QCOMPARE(view.ring()->ringSize(), 54.0);
        // Progress is the elapsed share, 0 at the start. QCOMPARE's tolerance for doubles is
        // relative, so against 0.0 only an exact zero passes.
        QCOMPARE(view.ring()->progress(), 0.0);

        // Half of the 300 s preset: 150 s remain and 150 / 300 gives a progress of 0.5.
        clock.advance(150);
        QCOMPARE(view.ring()->remaining(), 150.0);
        QCOMPARE(view.ring()->progress(), 0.5);
        QCOMPARE(view.playPauseControl()->symbol(), "pause.fill"_sym);
    }

    // The rows bracket the point where the arc's length, progress times pi times size, reaches the
    // line width. At size 104 the circumference is about 326.7, so 0.0238 gives 7.78, just below
    // 7.8, and 0.0239 gives 7.81, just above. At size 54, 0.023 gives about 3.9, below 4.05.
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

    // The first two rows are 7.5 % of the size: 104 gives 7.8 and 54 gives 4.05. For 30 that share
    // would be 2.25, so the minimum of 3 applies.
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

    // Row names show the time rounded up to whole seconds, as the clock displays it: 8.2 s reads
    // 0:09. The swell falls on odd displayed seconds, so 9.5 (0:10) and 0.0 stay at 1.0. Pausing
    // drops both swell and colour, while reduced motion drops only the swell.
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
        // Checks only that the colour departs from the accent, not which colour it becomes.
        QCOMPARE(CountdownRing::arcColor(remaining, paused, accent) != accent, orange);
    }

    void addingAMinuteWhilePausedKeepsItPaused()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, false, true, AppSettings::shared());
        QTest::mouseClick(chip(view, "5 min"), Qt::LeftButton);
        // Leaves 290 s of 300. Advancing also runs the turn in which the running face appears, so
        // no separate runUntilIdle() is needed before its controls are used.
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
        // The minute goes onto both figures: 290 + 60 = 350 remaining and 300 + 60 = 360 in total.
        // Extending must not restart the countdown, which the next lines check by letting five
        // seconds pass.
        QCOMPARE(timer.state().pausedRemaining, std::optional<double>(350));
        QCOMPARE(timer.state().total, 360.0);
        QVERIFY(!timer.state().isRunning());
        clock.advance(5);
        QCOMPARE(view.ring()->remaining(), 350.0); // still frozen

        QTest::mouseClick(view.playPauseControl(), Qt::LeftButton);
        QVERIFY(timer.state().isRunning());
        QCOMPARE(view.playPauseControl()->symbol(), "pause.fill"_sym);
    }

    // Walks the full cycle twice round the finished face: Again restarts with the same duration,
    // Done returns to idle and clears the finish time.
    void theFinishedFaceOffersAgainAndDone()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, true, true, AppSettings::shared());
        QTest::mouseClick(chip(view, "1 min"), Qt::LeftButton);
        clock.runUntilIdle();
        // A quarter of a second past the end of the 60 s countdown, so the finished face has
        // replaced the running one.
        clock.advance(60.25);
        QCOMPARE(view.currentFace(), TimerView::Face::finished);
        QVERIFY(view.cancelButton()->isHidden());
        QCOMPARE(view.faceWidget()->findChild<TimerBell*>()->symbolSize(), 18.0);
        // The exact list also proves that no idle presets are left among the view's children. The
        // extra parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(chipLabels(view), (QStringList{"Again", "Done"}));

        QTest::mouseClick(chip(view, "Again"), Qt::LeftButton);
        clock.runUntilIdle();
        QCOMPARE(view.currentFace(), TimerView::Face::running);
        QCOMPARE(timer.state().total, 60.0);
        clock.advance(60.25);
        QTest::mouseClick(chip(view, "Done"), Qt::LeftButton);
        clock.runUntilIdle();
        QCOMPARE(view.currentFace(), TimerView::Face::idle);
        QVERIFY(!timer.finishedAt());
    }

    void cancelEndsTheCountdownFromTheHeader()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, false, true, AppSettings::shared());
        // Started on the model rather than through a chip, so the view has to follow changes it
        // did not cause itself.
        timer.start(600);
        QCOMPARE(view.cancelButton()->toolTip(), QStringLiteral("Cancel the timer"));
        QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
        clock.runUntilIdle();
        QVERIFY(timer.state().isIdle());
        QCOMPARE(view.currentFace(), TimerView::Face::idle);
        // There is no ring on the idle face, so ring() is null here and may only be dereferenced
        // while a countdown is displayed.
        QVERIFY(!view.ring());
    }

    void theRedrawRunsOnlyWhileTheRunningFaceIsShown()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        TimerModel timer(&center);
        // Taken before the view exists, so the next comparison shows that an idle view schedules
        // nothing of its own.
        const int idle = clock.pendingCount();
        {
            TimerView view(timer, true, true, AppSettings::shared());
            QCOMPARE(clock.pendingCount(), idle);
            timer.start(120);
            clock.runUntilIdle();
            const int running = clock.pendingCount();
            timer.cancel();
            clock.runUntilIdle();
            // Compared with the count during the countdown rather than with the idle count, so any
            // other task pending at both moments cancels out.
            QCOMPARE(clock.pendingCount(), running - 2); // the model's ticker and the face's redraw
        }
    }

    // Each change of face fades the old one out where it stood while the new one fades in, on the
    // same spring; once done, nothing of the old face is left and the new one draws directly.
    void everyFaceChangeCrossfades()
    {
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, false, true, AppSettings::shared());
        view.resize(300, 140);
        view.show();
        // Must be called right after the face has changed, since it expects the fade to be under
        // way and samples it 0.1 s in. It then runs a further second, long enough for the spring
        // to settle, and so uses up 1.1 s of any countdown in progress.
        const auto checkCrossfade = [&](TimerView::Face face) {
            QCOMPARE(view.currentFace(), face);
            QVERIFY(view.faceChange().isRunning());
            test::runFrames(clock, 0.1);
            const double in = view.faceChange().enteringOpacity();
            const double out = view.faceChange().leavingOpacity();
            QVERIFY2(in > 0.2 && in < 0.95, qPrintable(QString::number(in)));
            // The two opacities must add up to 1 at the sampled moment, which holds only if both
            // faces follow the same spring.
            QVERIFY2(std::abs(in + out - 1) < 1e-9, qPrintable(QStringLiteral("%1 + %2").arg(in).arg(out)));
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.faceWidget()->graphicsEffect());
            QVERIFY(effect);
            QCOMPARE(effect->opacity(), in);
            test::runFrames(clock, 1.0);
            QVERIFY(!view.faceChange().isRunning());
            QCOMPARE(view.faceChange().leavingOpacity(), 0.0);
            // The opacity effect has to be removed, not just left at 1, for the face to paint
            // directly again.
            QVERIFY(!view.faceWidget()->graphicsEffect());
        };
        QTest::mouseClick(chip(view, "1 min"), Qt::LeftButton);
        clock.runUntilIdle();
        checkCrossfade(TimerView::Face::running);
        // With the 1.1 s spent in the check, this brings the 60 s countdown to about 59.6 s. The
        // loop then goes frame by frame and stops as soon as the finished face appears, so that
        // its fade is still near the start when checked.
        clock.advance(58.5);
        while (view.currentFace() != TimerView::Face::finished)
            clock.advance(1.0 / 60);
        checkCrossfade(TimerView::Face::finished);
        QTest::mouseClick(chip(view, "Done"), Qt::LeftButton);
        clock.runUntilIdle();
        checkCrossfade(TimerView::Face::idle);
    }

    void aFaceChangeInterruptedMidWayLeavesFromWhereItGot()
    {
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, true, false, AppSettings::shared());
        view.resize(160, 100);
        view.show();
        timer.start(60);
        test::runFrames(clock, 0.05);
        // How far the running face had faded in when it is interrupted. It must be strictly
        // between 0 and 1, or the test would not catch a change mid-way.
        const double reached = view.faceChange().enteringOpacity();
        QVERIFY(reached > 0 && reached < 1);
        timer.cancel();
        clock.runUntilIdle();
        QCOMPARE(view.currentFace(), TimerView::Face::idle);
        // The running face now leaves from the opacity it had reached. If that was 0.3, a fade
        // starting from 1 would make it flash brighter before vanishing. The margin allows for a
        // little movement since the cancel.
        QVERIFY(std::abs(view.faceChange().leavingOpacity() - reached) < 0.05);
        test::runFrames(clock, 1.0);
        QVERIFY(!view.faceChange().isRunning());
    }

    // Live animations are on but show() is never called, so the missing fade comes from the view
    // being off screen and not from instant animations.
    void aPaneNotOnScreenChangesFaceAtOnce()
    {
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, true, false, AppSettings::shared());
        timer.start(60);
        clock.runUntilIdle();
        QCOMPARE(view.currentFace(), TimerView::Face::running);
        QVERIFY(!view.faceChange().isRunning());
        QVERIFY(!view.faceWidget()->graphicsEffect());
    }

    // Three dips 0.6 s apart from the moment the finished face comes on screen, then the bell rests
    // and nothing keeps the frame clock going.
    void theBellBouncesThreeTimesThenRests()
    {
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, false, true, AppSettings::shared());
        view.resize(300, 140);
        view.show();
        timer.start(1);
        QList<double> dips;
        double elapsed = 0;
        bool low = false;
        TimerBell* bell = nullptr;
        // Four seconds cover the 1 s countdown and three bounces of 0.6 s, with time left to see
        // that no fourth follows.
        test::runFrames(clock, 4.0, [&] {
            elapsed += 1.0 / 60;
            if (!bell && view.currentFace() == TimerView::Face::finished) {
                bell = view.faceWidget()->findChild<TimerBell*>();
                // Times are measured from the first frame on which the bell is found, so the first
                // dip is expected near 0.
                elapsed = 0;
            }
            if (!bell)
                return;
            const bool nowLow = bell->glyph().bounceScale() < 0.9;
            // Counts only the frame on which the scale first falls below 0.9. Without the
            // remembered state, each low frame of one bounce would count as a dip of its own.
            if (nowLow && !low)
                dips.append(elapsed);
            low = nowLow;
        });
        QVERIFY(bell);
        QCOMPARE(bell->symbolSize(), 26.0);
        QCOMPARE(dips.size(), TimerBell::bounces);
        // Expected starts are 0, 0.6 and 1.2 s. The 0.05 s tolerance equals three frames, as a dip
        // needs a moment to pass the 0.9 threshold.
        for (qsizetype i = 0; i < dips.size(); ++i)
            QVERIFY2(std::abs(dips[i] - i * AnimatedSymbol::bouncePeriod) < 0.05, qPrintable(QString::number(dips[i])));
        QVERIFY(!bell->glyph().isAnimating());
        QCOMPARE(bell->glyph().bounceScale(), 1.0);
        QVERIFY(!AnimationTicker::shared().isRunning());
    }

    // The clock rolls once per whole second, not with each quarter-second redraw; at a minute change
    // every digit after the colon and the minute roll, downwards, as a countdown does.
    void theClockRollsDownOncePerSecond()
    {
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        LiveActivityCenter center;
        TimerModel timer(&center);
        TimerView view(timer, false, true, AppSettings::shared());
        view.resize(300, 140);
        view.show();
        timer.start(120);
        test::runFrames(clock, 0.5); // the face's crossfade; 119.5 s left
        // A reference into the ring of the running face, so the countdown must keep running for as
        // long as it is read.
        const NumericText& digits = view.ring()->clockText();
        QCOMPARE(digits.text(), QStringLiteral("2:00"));
        QVERIFY(!digits.isRolling());

        clock.advance(0.25); // 119.25 s left: still 2:00 rounded up
        QVERIFY(!digits.isRolling());
        QCOMPARE(digits.text(), QStringLiteral("2:00"));
        clock.advance(0.25); // 119 s: the minute changes
        QCOMPARE(digits.text(), QStringLiteral("1:59"));
        QCOMPARE(digits.previousText(), QStringLiteral("2:00"));
        QCOMPARE(digits.direction(), NumericText::Direction::countingDown);
        QVERIFY(digits.isRolling());
        test::runFrames(clock, 0.1);
        QVERIFY(digits.rollProgress() > 0.3 && digits.rollProgress() < 1);
        // Makes 0.7 s since the change, leaving 118.3 s, which still rounds up to 1:59. Waiting a
        // full second would start the next roll.
        test::runFrames(clock, 0.6);
        QVERIFY(!digits.isRolling());
        QCOMPARE(digits.text(), QStringLiteral("1:59"));
    }

    void aRollCountingDownMovesTheOldDigitDownward_data()
    {
        QTest::addColumn<NumericText::Direction>("direction");
        QTest::addColumn<bool>("downward");
        QTest::newRow("counting down") << NumericText::Direction::countingDown << true;
        QTest::newRow("counting up") << NumericText::Direction::countingUp << false;
    }
    void aRollCountingDownMovesTheOldDigitDownward()
    {
        QFETCH(NumericText::Direction, direction);
        QFETCH(bool, downward);
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        const QFont font = notchFont(27, QFont::DemiBold);
        const auto draw = [&](const NumericText& text) {
            QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, and inkCentre() reads brightness as ink, so the
            // black fill is needed for a meaningful centre.
            image.fill(Qt::black);
            QPainter painter(&image);
            text.paint(painter, QRectF(0, 0, 60, 60), Qt::AlignHCenter, font, Qt::white);
            return image;
        };
        // Rolled to a blank, so the only ink is the leaving digit's.
        NumericText text;
        text.setText(QStringLiteral("8"));
        const double resting = inkCentre(draw(text));
        text.rollTo(QStringLiteral(" "), Animation::spring(0.18, 1.0), direction);
        test::runFrames(clock, 3.0 / 60);
        const double early = inkCentre(draw(text));
        // Rows count from the top, so a larger centre means the digit has moved down. Two pixels
        // of margin keep small rendering differences from passing as movement.
        QVERIFY2(downward ? early > resting + 2 : early < resting - 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(early).arg(resting)));
    }
};

// The class with Q_OBJECT is defined in a source file, so moc's output has to be included below,
// after the class definition.
QUORVEL_TEST(TimerViewTest)
#include "tst_TimerView.moc"
