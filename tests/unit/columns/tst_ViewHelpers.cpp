/*
 * Runs animations and timers on a VirtualScheduler created inside the test and judges drawings by
 * comparing the pixels of images painted off screen. runFrames() moves that clock on in steps of
 * 1/60 s, and several tests compare a picture taken midway through an effect with one taken after
 * it has settled. The clock is declared ahead of the objects it drives, so it outlives them.
 */
#include "ColumnsFixture.h"

#include "design/AnimatedSymbol.h"
#include "design/Blur.h"
#include "design/LoopingValue.h"
#include "design/MinuteTimeline.h"
#include "design/Motion.h"
#include "design/NotchFont.h"
#include "design/NumericText.h"
#include "design/TabularDigits.h"
#include "support/TestRegistry.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

using namespace quorvel;

namespace {

QDateTime at(int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute, second, msec));
}

} // namespace

// The shared drawing helpers of the panel's views: digits in fixed cells, the rolling number, the
// minute time line, the symbol effects, loops and the blur.
class ViewHelpersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::columnsPlatform(); }
    // QTest runs this before each test function and each data row, so settings or ticker flags
    // changed by one test, or left behind by a failed check, do not reach the next.
    void init() { test::resetLook(); }

    void digitsTakeTheSameWidthWhateverTheirValue()
    {
        const QFont font = notchFont(13.5, QFont::DemiBold);
        const double narrow = tabularDigits::width(font, QStringLiteral("11:11"));
        const double wide = tabularDigits::width(font, QStringLiteral("00:00"));
        QCOMPARE(narrow, wide);
        // Inter's own digits are proportional, which is what the cells are for.
        QVERIFY(QFontInfo(font).family() == QStringLiteral("Inter"));
        const QFontMetricsF metrics(font);
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("11:11")) != metrics.horizontalAdvance(QStringLiteral("00:00")));
        // Four characters give five cell boundaries. Cell 0 holds the 9 and cell 2 the 4, and
        // these must be equally wide; the colon's cell, between edges 1 and 2, is not compared.
        const QList<double> edges = tabularDigits::cellEdges(font, QStringLiteral("9:41"));
        QCOMPARE(edges.size(), 5);
        QCOMPARE(edges[1] - edges[0], edges[3] - edges[2]);
    }

    void aNumberRollsOnlyItsChangedDigitsAndSettles()
    {
        test::VirtualScheduler clock;
        NumericText text;
        int frames = 0;
        text.setOnFrame([&] { ++frames; });
        text.setText(QStringLiteral("9:41"));
        // Rolling to the text already shown must start nothing, or a view that sets the same value
        // again would animate for no reason.
        text.rollTo(QStringLiteral("9:41"), Animation::spring(0.3, 1));
        QVERIFY(!text.isRolling());
        text.rollTo(QStringLiteral("9:42"), Animation::spring(0.3, 1));
        QVERIFY(text.isRolling());
        QCOMPARE(text.text(), QStringLiteral("9:42"));

        // Half way through, the unchanged "9:4" stands where it ends up and the last digit is moving.
        test::runFrames(clock, 0.08);
        const QFont font = notchFont(13.5, QFont::DemiBold);
        QImage rolling(80, 30, QImage::Format_ARGB32_Premultiplied);
        rolling.fill(Qt::black);
        {
            QPainter p(&rolling);
            text.paint(p, QRectF(0, 0, 80, 30), Qt::AlignLeft, font, Qt::white);
        }
        test::runFrames(clock, 1.0);
        QVERIFY(!text.isRolling());
        QVERIFY(frames > 5);
        QImage settled(80, 30, QImage::Format_ARGB32_Premultiplied);
        settled.fill(Qt::black);
        {
            QPainter p(&settled);
            text.paint(p, QRectF(0, 0, 80, 30), Qt::AlignLeft, font, Qt::white);
        }
        const auto edges = tabularDigits::cellEdges(font, text.text());
        // edges[3] is where the last digit's cell begins. The columns around it are left
        // uncompared, since soft glyph edges may touch both sides: with an edge at 25.4, this area
        // covers columns 0 to 23 and the one for the last digit starts at 26.
        const QRect unchanged(0, 0, static_cast<int>(edges[3]) - 1, 30);
        QCOMPARE(rolling.copy(unchanged), settled.copy(unchanged));
        const QRect last(static_cast<int>(std::ceil(edges[3])), 0, 80 - static_cast<int>(std::ceil(edges[3])), 30);
        QVERIFY(rolling.copy(last) != settled.copy(last));
    }

    // A number under a faded painter (the paused timer's clock) is drawn as its colour faded: Qt draws
    // glyphs under an opacity through another path, which hands large ones to its thread pool and
    // gives their edges other greys.
    void aFadedNumberIsDrawnInItsFadedColour()
    {
        NumericText text;
        text.setText(QStringLiteral("2:10"));
        const QFont font = notchFont(40, QFont::DemiBold);
        // Also returns the opacity found after paint(), because the painter must come back with
        // the opacity it was given.
        const auto draw = [&](double opacity, const QColor& color) {
            QImage image(140, 60, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter p(&image);
            p.setOpacity(opacity);
            text.paint(p, QRectF(0, 0, 140, 60), Qt::AlignHCenter, font, color);
            const double after = p.opacity();
            p.end();
            return std::pair(image, after);
        };
        const auto [underFadedPainter, opacityAfter] = draw(0.75, QColor::fromRgbF(1, 1, 1, 0.5));
        QCOMPARE(opacityAfter, 0.75);
        // Opacity and alpha multiply: 0.75 * 0.5 = 0.375, so an unfaded painter with alpha 0.375
        // must give the same pixels.
        QCOMPARE(underFadedPainter, draw(1, QColor::fromRgbF(1, 1, 1, 0.375)).first);
    }

    void theTimeLineWaitsMostOfALongWayAndTheWholeOfAShortOne_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<double>("delay");
        // A long wait is cut to nine tenths: 60 s left gives 54, and 30 s gives 27. Near the
        // minute the whole rest is waited plus a millisecond, 2 s giving 2.001 and 0.1 s giving
        // 0.101, so the wake falls just after the boundary.
        QTest::newRow("start of a minute") << at(9, 0, 0) << 54.0;
        QTest::newRow("half way") << at(9, 0, 30) << 27.0;
        QTest::newRow("two seconds left") << at(9, 0, 58) << 2.001;
        QTest::newRow("just before") << at(9, 0, 59, 900) << 0.101;
    }

    void theTimeLineWaitsMostOfALongWayAndTheWholeOfAShortOne()
    {
        QFETCH(QDateTime, now);
        QFETCH(double, delay);
        QVERIFY(std::abs(MinuteTimeline::delayBeforeCheck(now) - delay) < 1e-6);
    }

    void theTimeLineWakesOnceAtEachNewMinuteAndNeverWithTheOldOne()
    {
        test::VirtualScheduler clock;
        clock.setNow(at(9, 0, 12, 500));
        QObject context;
        MinuteTimeline line;
        QList<QDateTime> wakes;
        line.start(&context, [&](const QDateTime& now) { wakes.append(now); });
        // From 9:00:12.5 the next minute is 47.5 s away. Advancing 47.4 s stops at 9:00:59.9 with
        // no wake, and another 0.2 s reaches 9:01:00.1 with one.
        clock.advance(47.4);
        QVERIFY(wakes.isEmpty());
        clock.advance(0.2);
        QCOMPARE(wakes.size(), 1);
        QCOMPARE(MinuteTimeline::minuteOf(wakes[0]), at(9, 1, 0));
        // Three more minutes end at 9:04:00.1 and add the wakes for 9:02, 9:03 and 9:04, so
        // wakes[i] belongs to minute 1 + i.
        clock.advance(180);
        QCOMPARE(wakes.size(), 4);
        for (qsizetype i = 1; i < wakes.size(); ++i) {
            QCOMPARE(MinuteTimeline::minuteOf(wakes[i]), at(9, 1 + i, 0));
            QVERIFY(wakes[i].time().msec() < 50 && wakes[i].time().second() == 0);
        }
        // At most a few checks a minute, never a poll.
        QVERIFY(clock.pendingCount() == 1);
        line.stop();
        clock.advance(120);
        QCOMPARE(wakes.size(), 4);
        QCOMPARE(clock.pendingCount(), 0);
    }

    void aWakeThatComesEarlyOnlyReArms()
    {
        test::VirtualScheduler clock;
        clock.setNow(at(9, 0, 0));
        QObject context;
        MinuteTimeline line;
        int wakes = 0;
        line.start(&context, [&](const QDateTime&) { ++wakes; });
        // The coarse first wait ends at 54 s, still in the same minute: nothing is delivered.
        clock.advance(54.5);
        QCOMPARE(wakes, 0);
        QVERIFY(line.isRunning());
        // 54.5 s and 5.6 s make 60.1 s, just past 9:01, so the re-armed wait must have delivered
        // by then.
        clock.advance(5.6);
        QCOMPARE(wakes, 1);
    }

    void theReplaceEffectCrossesTheTwoGlyphs()
    {
        test::VirtualScheduler clock;
        AnimatedSymbol symbol(QStringLiteral("play.fill"));
        symbol.replaceWith(QStringLiteral("play.fill"));
        QVERIFY(!symbol.isAnimating());
        symbol.replaceWith(QStringLiteral("pause.fill"));
        QCOMPARE(symbol.name(), QStringLiteral("pause.fill"));
        QVERIFY(symbol.isAnimating());
        const auto paintNow = [&] {
            QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter p(&image);
            symbol.paint(p, QRectF(5, 5, 30, 30), Qt::white);
            return image;
        };
        const QImage start = paintNow();
        test::runFrames(clock, 0.1);
        const QImage middle = paintNow();
        test::runFrames(clock, 1.0);
        QVERIFY(!symbol.isAnimating());
        const QImage end = paintNow();
        AnimatedSymbol fresh(QStringLiteral("pause.fill"));
        QImage reference(40, 40, QImage::Format_ARGB32_Premultiplied);
        reference.fill(Qt::black);
        {
            QPainter p(&reference);
            fresh.paint(p, QRectF(5, 5, 30, 30), Qt::white);
        }
        // The finished symbol must match one that never animated, pixel for pixel, so nothing of
        // the effect may linger in later paints.
        QCOMPARE(end, reference);
        QVERIFY(middle != end);
        QVERIFY(start != middle);
    }

    void aBounceDipsAndSpringsBack()
    {
        test::VirtualScheduler clock;
        AnimatedSymbol symbol(QStringLiteral("bell.fill"));
        symbol.bounce();
        QVERIFY(symbol.isAnimating());
        test::runFrames(clock, 2.0);
        QVERIFY(!symbol.isAnimating());
    }

    void aLoopRunsOnlyWhileStarted_data()
    {
        QTest::addColumn<bool>("reverses");
        QTest::newRow("starting over") << false;
        QTest::newRow("swinging") << true;
    }

    void aLoopRunsOnlyWhileStarted()
    {
        QFETCH(bool, reverses);
        test::VirtualScheduler clock;
        LoopingValue loop(0, 1, Animation::linear(1.0), reverses);
        QList<double> samples;
        loop.setOnFrame([&] { samples.append(loop.value()); });
        loop.start();
        // A leg lasts 1 s, so 1.5 s lands in the middle of the second. Both modes read about 0.5
        // there, which is why the last two samples are compared to tell the direction. A frame
        // moves the value by about 0.017, so the 0.05 tolerance allows for roughly three frames.
        test::runFrames(clock, 1.5);
        QVERIFY(loop.isRunning());
        QVERIFY(AnimationTicker::shared().isRunning());
        // Half way through the second leg: going up again when starting over, down when swinging.
        QVERIFY(std::abs(loop.value() - 0.5) < 0.05);
        QVERIFY(reverses ? samples.last() < samples[samples.size() - 2] : samples.last() > samples[samples.size() - 2]);
        // Stopping puts the value back to the start of its range and must let the shared ticker
        // rest, since no other animation is running here.
        loop.stop();
        QCOMPARE(loop.value(), 0.0);
        QVERIFY(!AnimationTicker::shared().isRunning());
    }

    void underInstantAnimationsALoopRestsAtItsEnd()
    {
        test::VirtualScheduler clock;
        AnimationTicker::shared().setInstantAnimations(true);
        LoopingValue loop(0.4, 1, Motion::ambientPulse(), true);
        loop.start();
        QCOMPARE(loop.value(), 1.0);
        QVERIFY(!AnimationTicker::shared().isRunning());
        // The flag belongs to the shared ticker and would outlast this test. If a check above
        // fails, this line is skipped, and init() clears the flag before the next test of this
        // class.
        AnimationTicker::shared().setInstantAnimations(false);
    }

    void aBlurSpreadsAPictureAndKeepsItsWeight()
    {
        QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::white);
        const QImage soft = blurred(square, 8);
        // A radius of 8 adds 8 pixels on each side: 20 + 2 * 8 = 36. The square then covers 8 to
        // 27 both ways, so (5, 18) lies three pixels outside its left edge.
        QCOMPARE(soft.size(), QSize(36, 36));
        // Light reaches past the square's edge, and the middle is no longer full.
        QVERIFY(qAlpha(soft.pixel(5, 18)) > 0);
        QVERIFY(qAlpha(soft.pixel(0, 0)) < 10);
        QVERIFY(qAlpha(soft.pixel(18, 18)) > 150);
        // Blurring should move light about without gaining or losing much: 20 * 20 opaque pixels
        // sum to 400 in units of full alpha, and the result may stray by less than a tenth of
        // that.
        double total = 0;
        for (int y = 0; y < soft.height(); ++y)
            for (int x = 0; x < soft.width(); ++x)
                total += qAlpha(soft.pixel(x, y));
        QVERIFY(std::abs(total / 255.0 - 400) < 40);
    }
};

QUORVEL_TEST(ViewHelpersTest)
#include "tst_ViewHelpers.moc"
