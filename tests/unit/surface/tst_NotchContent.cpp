/*
 * Checks what the collapsed strip, the activity readout, the waveform and the glow show, partly
 * through static functions fed from data rows and partly through live objects on a virtual clock.
 * The live tests push state in through the simulated power sources, media JSON or the activity
 * center, advance the clock, and then read back values or painted pixels. Objects that animate are
 * stepped frame by frame with settle, because their motion plays out over the ticker's frames. The
 * simulated platform is installed once and shared by all tests, so a test sets the power state it
 * depends on itself.
 */
#include "SurfacePlatform.h"

#include "design/AnimationTicker.h"
#include "design/SymbolName.h"
#include "foundation/Scheduler.h"
#include "notch/ActivityCatalog.h"
#include "notch/LiveActivityCenter.h"
#include "notch/surface/ActivityContent.h"
#include "notch/surface/AmbientGlow.h"
#include "notch/surface/CollapsedContent.h"
#include "notch/surface/WaveformGlyph.h"
#include "services/BatteryMonitor.h"
#include "services/CountdownState.h"
#include "services/NowPlayingManager.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QBuffer>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

using namespace quorvel;

// Lets the enum travel through QVariant as a test data column. The macro has to stand outside any
// namespace, hence the full name.
Q_DECLARE_METATYPE(quorvel::CollapsedContent::BatteryHint)

namespace {

using Hint = CollapsedContent::BatteryHint;

// Builds the same kind of activity whatever the level and symbol, so presenting a second one
// counts as an update of the first and not as a new arrival.
LiveActivity volume(double level, const QString& symbol = "speaker.wave.2.fill"_sym)
{
    return ActivityCatalog::make(ActivityCatalog::Entry::volumeReadout, symbol, std::nullopt,
                                 LiveActivity::Trailing::level(level));
}

// Advances in steps of a sixtieth until at least the given time has passed, rounding up to whole
// frames: 0.08 s takes 5 steps, about 0.083 s, and the default 2 s about 120.
void settle(test::VirtualScheduler& clock, double seconds = 2)
{
    for (double t = 0; t < seconds; t += 1.0 / 60)
        clock.advance(1.0 / 60);
}

// Encodes a single-colour 8 x 8 picture the way the media JSON carries artwork. With only one
// colour in it, the accent derived from it has nothing else to pick up. Base64 is plain ASCII, so
// fromLatin1 loses nothing.
QString pngBase64(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

class NotchContentTest : public QObject {
    Q_OBJECT

    test::SurfacePlatform platform_;

private Q_SLOTS:
    void initTestCase() { platform_ = test::SurfacePlatform::install(); }
    // The glow test turns instant animations on; resetting here, even after a failure, keeps the
    // tests that measure motion over time unaffected.
    void cleanup() { AnimationTicker::shared().setInstantAnimations(false); }

    // The rows fix the order of precedence: the preference and a dead zone of 0 come first, then
    // charging, then a level strictly below 0.2. At 0.1 while charging the hint is charging, and
    // exactly 0.2 gives none.
    void batteryHintOnlyBesideTheDrawnNotch_data()
    {
        QTest::addColumn<bool>("showBattery");
        QTest::addColumn<double>("deadZone");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("level");
        QTest::addColumn<Hint>("hint");
        QTest::newRow("charging") << true << 0.0 << true << true << 0.5 << Hint::charging;
        QTest::newRow("charging beats low") << true << 0.0 << true << true << 0.1 << Hint::charging;
        QTest::newRow("low") << true << 0.0 << false << true << 0.19 << Hint::low;
        QTest::newRow("exactly a fifth is not low") << true << 0.0 << false << true << 0.2 << Hint::none;
        QTest::newRow("no battery to read") << true << 0.0 << false << false << 0.05 << Hint::none;
        QTest::newRow("preference off") << false << 0.0 << true << true << 0.1 << Hint::none;
        // Any hint would be due at this level, but a dead zone of 185 means that the notch is real
        // hardware, so it is suppressed.
        QTest::newRow("camera notch in the way") << true << 185.0 << true << true << 0.1 << Hint::none;
    }
    void batteryHintOnlyBesideTheDrawnNotch()
    {
        QFETCH(bool, showBattery);
        QFETCH(double, deadZone);
        QFETCH(bool, charging);
        QFETCH(bool, present);
        QFETCH(double, level);
        QFETCH(Hint, hint);
        QCOMPARE(CollapsedContent::batteryHint(showBattery, deadZone, charging, present, level), hint);
    }

    void batteryHintFollowsTheBatteryMonitor()
    {
        test::VirtualScheduler clock;
        BatteryMonitor battery;
        // The monitor is started before the sources change, so the hint has to follow from a
        // change that it picks up and not from a value set on the content.
        battery.start();
        CollapsedContent content(nullptr, &battery);
        content.setShowBattery(true);
        // 15 of 100 is 0.15, below the fifth that counts as low. The next step keeps the level and
        // changes only the power source, so the switch to charging cannot come from the number.
        platform_.power->setSources({{"BAT0", test::SimulatedPowerSources::battery(15, 100, "Battery Power", false)}});
        clock.runUntilIdle();
        QCOMPARE(content.currentBatteryHint(), Hint::low);
        platform_.power->setSources({{"BAT0", test::SimulatedPowerSources::battery(15, 100, "AC Power", true)}});
        clock.runUntilIdle();
        QCOMPARE(content.currentBatteryHint(), Hint::charging);
        // Takes effect without a clock step: the dead zone is an input of the content itself, not
        // something the monitor reports.
        content.setDeadZone(185);
        QCOMPARE(content.currentBatteryHint(), Hint::none);
        battery.stop();
    }

    // The root view repaints and clips the strip only where it says it draws: every pixel it paints,
    // with the bars bouncing mid-way and the glyph on its way in, lies in that area.
    void collapsedStripDrawsOnlyWithinItsInkedArea_data()
    {
        QTest::addColumn<bool>("charging");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("mediaPeek");
        QTest::addColumn<double>("seconds");
        QTest::newRow("nothing to show") << false << 80.0 << false << 1.0;
        QTest::newRow("low battery") << false << 15.0 << false << 1.0;
        QTest::newRow("charging") << true << 50.0 << false << 1.0;
        // Stops 0.08 s into the spring, while the glyph is still on its way in; the next row waits
        // 1.3 s, so the bars are caught bouncing instead.
        QTest::newRow("media peek coming in") << false << 80.0 << true << 0.08;
        QTest::newRow("media peek, bars bouncing, low battery") << false << 15.0 << true << 1.3;
    }
    void collapsedStripDrawsOnlyWithinItsInkedArea()
    {
        QFETCH(bool, charging);
        QFETCH(double, level);
        QFETCH(bool, mediaPeek);
        QFETCH(double, seconds);
        test::VirtualScheduler clock;
        BatteryMonitor battery;
        battery.start();
        NowPlayingManager media(MediaAdapterEngine::Locations{}, *platform_.workspace);
        CollapsedContent content(&media, &battery);
        content.setShowBattery(true);
        content.setOnScreen(true);
        // The sources live on the shared platform and outlast a row, so each row sets its own
        // level and charging state.
        platform_.power->setSources({{"BAT0", test::SimulatedPowerSources::battery(level, 100, charging ? "AC Power" : "Battery Power", charging)}});
        media.apply(QJsonObject{{"title", "Song"}, {"playing", true}, {"artworkData", pngBase64(QColor(200, 40, 40))}});
        // Artwork is handled in the background. Draining that work and then running the clock
        // until idle makes sure that the glyph has its picture before the peek starts.
        clock.drainBackground();
        clock.runUntilIdle();
        content.setShowMediaGlyph(mediaPeek, Animation::spring(0.35, 1.0));
        settle(clock, seconds);

        // The fractional origin puts edges between pixels, so antialiasing spreads into partly
        // covered neighbours. That is the hard case for an area that must contain every painted
        // pixel.
        const QRectF rect(14.25, 0.5, 212, 32);
        // Larger than the strip, which ends at 226.25 x 32.5, so a stray pixel to its right or
        // below it lands in the image and is noticed.
        QImage image(260, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        content.paint(painter, rect);
        // The painter has to finish before the image is read.
        painter.end();
        // Rounds outwards to whole pixels: a left edge at 20.25 becomes 20, so a pixel that is
        // covered only in part still belongs to the area.
        const QRect inked = content.inkedArea(rect).toAlignedRect();
        QRegion drawn;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    drawn += QRect(x, y, 1, 1);
            }
        }
        // Mirrors the rule for the hint, with the level in percent. At 80 without a peek nothing
        // may be drawn and the area must be empty too, so an area that always claimed the whole
        // strip would fail.
        const bool showsSomething = charging || level < 20 || mediaPeek;
        QCOMPARE(!drawn.isEmpty(), showsSomething);
        QCOMPARE(!inked.isEmpty(), showsSomething);
        QVERIFY2((drawn - inked).isEmpty(), qPrintable(QStringLiteral("drawn outside the inked area")));
        battery.stop();
    }

    void mediaPeekShowsArtworkAndTintsTheEqualiser()
    {
        test::VirtualScheduler clock;
        NowPlayingManager media(MediaAdapterEngine::Locations{}, *platform_.workspace);
        CollapsedContent content(&media, nullptr);
        media.apply(QJsonObject{{"title", "Song"}, {"playing", true}});
        // The peek is requested, but without artwork there is no thumbnail and the bars fall back
        // to white.
        QVERIFY(!CollapsedContent::showsThumbnail(true, media.current())); // no artwork yet
        QCOMPARE(CollapsedContent::waveformTint(media.current()), QColor(Qt::white));

        media.apply(QJsonObject{{"title", "Song"}, {"playing", true}, {"artworkData", pngBase64(QColor(200, 40, 40))}});
        // The accent comes out of the artwork in background work, so it is there only after this
        // call.
        clock.drainBackground();
        QVERIFY(media.current().accent);
        QVERIFY(CollapsedContent::showsThumbnail(true, media.current()));
        QVERIFY(!CollapsedContent::showsThumbnail(false, media.current()));
        QCOMPARE(CollapsedContent::waveformTint(media.current()), *media.current().accent);
    }

    void sidesShareTheWidthLeftBesideTheDeadZone_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("deadZone");
        QTest::addColumn<double>("side");
        QTest::newRow("drawn notch") << 212.0 << 0.0 << 106.0;
        QTest::newRow("camera notch") << 259.0 << 185.0 << 37.0;
        QTest::newRow("narrower than the housing") << 167.0 << 185.0 << 0.0;
    }
    // Each side gets half of what the dead zone leaves, and never less than zero: (259 - 185) / 2
    // = 37, while (167 - 185) / 2 = -9 becomes 0.
    void sidesShareTheWidthLeftBesideTheDeadZone()
    {
        QFETCH(double, width);
        QFETCH(double, deadZone);
        QFETCH(double, side);
        QCOMPARE(CollapsedContent::sideWidth(width, deadZone), side);
    }

    void waveformBarsStandOrRest_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("animating");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("bounces");
        QTest::newRow("playing on screen") << true << false << true << 11.0 << true;
        QTest::newRow("playing, not yet on screen") << true << false << false << 3.0 << false;
        // Playing under Reduce Motion gives the full height even when not animating, so the bars
        // still tell playing from paused without moving.
        QTest::newRow("Reduce Motion stands at full height") << true << true << false << 11.0 << false;
        QTest::newRow("paused rests") << false << false << true << 3.0 << false;
        QTest::newRow("paused under Reduce Motion rests") << false << true << true << 3.0 << false;
    }
    void waveformBarsStandOrRest()
    {
        QFETCH(bool, playing);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, animating);
        QFETCH(double, height);
        QFETCH(bool, bounces);
        // The two functions take the same flags in a different order: barHeight wants playing,
        // reduceMotion, animating, and bounces wants playing, animating, reduceMotion. All are
        // bool, so the compiler would accept a swap.
        QCOMPARE(WaveformGlyph::barHeight(11, 3, playing, reduceMotion, animating), height);
        QCOMPARE(WaveformGlyph::bounces(playing, animating, reduceMotion), bounces);
    }

    void waveformBouncesWhilePlayingAndSettlesWhenPaused()
    {
        test::VirtualScheduler clock;
        WaveformGlyph glyph({5, 11, 7, 9}, 3);
        // Four bars of 2.5 with three gaps of 2 make a width of 16. The height is 12 although the
        // tallest bar is 11.
        QCOMPARE(glyph.size(), QSizeF(4 * 2.5 + 3 * 2, 12));
        glyph.setAnimating(true);
        glyph.setPlaying(true, false);
        // Over two bounces each bar visits both its own height and the rest height.
        std::vector<double> lowest(4, 100), highest(4, 0);
        for (int frame = 0; frame < 150; ++frame) {
            clock.advance(1.0 / 60);
            const auto heights = glyph.barHeights();
            for (std::size_t i = 0; i < 4; ++i) {
                lowest[i] = std::min(lowest[i], heights[i]);
                highest[i] = std::max(highest[i], heights[i]);
            }
        }
        const std::vector<double> own{5, 11, 7, 9};
        for (std::size_t i = 0; i < 4; ++i) {
            // Heights are sampled once a frame and can miss the exact turning point, so the
            // extremes get a tolerance of 0.05.
            QVERIFY(std::abs(highest[i] - own[i]) < 0.05);
            QVERIFY(lowest[i] < 3.05);
        }
        glyph.setPlaying(false, false);
        settle(clock);
        // Once paused the bars must land exactly on the rest height of 3, with no remainder of the
        // bounce.
        QCOMPARE(glyph.barHeights(), std::vector<double>(4, 3));
        // A glyph at rest must let the ticker stop, or it would go on asking for frames with
        // nothing to move.
        QVERIFY(!AnimationTicker::shared().isRunning());

        // With Reduce Motion the bars go to their own heights and stay there, so the ticker is
        // idle even while playing.
        glyph.setPlaying(true, true);
        settle(clock);
        QCOMPARE(glyph.barHeights(), own);
        QVERIFY(!AnimationTicker::shared().isRunning());
    }

    void glowOnlyWhilePlayingWithAnAccent_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("accent");
        QTest::addColumn<bool>("shown");
        QTest::newRow("playing with accent") << true << true << true << true;
        QTest::newRow("paused") << true << false << true << false;
        QTest::newRow("no accent colour") << true << true << false << false;
        QTest::newRow("preference off") << false << true << true << false;
    }
    // The three conditions are joined by and: each row that hides the glow switches off exactly
    // one of them.
    void glowOnlyWhilePlayingWithAnAccent()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, playing);
        QFETCH(bool, accent);
        QFETCH(bool, shown);
        AmbientGlow::Input input{enabled, playing, accent ? std::optional<QColor>(Qt::red) : std::nullopt, 1};
        QCOMPARE(AmbientGlow::isShown(input), shown);
    }

    void glowIsPaintedOutsideTheOutlineAndFades()
    {
        test::VirtualScheduler clock;
        // With instant animations the effect of setInput is complete by the next paint, so no
        // clock step is needed between the two.
        AnimationTicker::shared().setInstantAnimations(true);
        AmbientGlow glow;
        const QRectF surface(20, 0, 240, 32);
        // Paints onto a new transparent image each time, so a glow from an earlier call cannot be
        // taken for the current one.
        auto render = [&] {
            QImage image(280, 48, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            glow.paint(painter, surface, 10, false);
            return image;
        };
        glow.setInput({true, true, QColor(Qt::green), 7});
        QImage image = render();
        // The surface spans x from 20 to 260 and ends at y = 32, so this is its centre column just
        // under the lower edge. Row 45 is 13 further down, where the glow must have ended.
        QVERIFY(image.pixelColor(140, 33).green() > 60); // just below the outline
        QCOMPARE(image.pixelColor(140, 45).alpha(), 0);   // out of reach
        // Only playing changes, while the accent stays set: pausing alone has to take the glow
        // away.
        glow.setInput({true, false, QColor(Qt::green), 7});
        QVERIFY(!glow.isVisible());
        image = render();
        QCOMPARE(image.pixelColor(140, 33).alpha(), 0);
    }

    void levelBarFillIsClamped_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("width");
        QTest::newRow("half") << 0.5 << 31.0;
        QTest::newRow("zero still shows a sliver") << 0.0 << 3.0;
        QTest::newRow("below zero") << -0.5 << 3.0;
        QTest::newRow("tiny") << 0.01 << 3.0;
        QTest::newRow("full") << 1.0 << 62.0;
        QTest::newRow("beyond full") << 1.7 << 62.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 3.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 62.0;
    }
    // The fill is the level times 62, held between 3 and 62: 0.5 gives 31, while 0.01 gives 0.62
    // and is raised to 3. NaN needs care because every ordering comparison with it is false, so a
    // plain clamp would pass it on as a width.
    void levelBarFillIsClamped()
    {
        QFETCH(double, level);
        QFETCH(double, width);
        QCOMPARE(ActivityContent::levelFillWidth(level), width);
    }

    void readoutPopsInForANewKindAndUpdatesInPlaceForTheSame()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        ActivityContent content(center);
        center.present(ActivityCatalog::make(ActivityCatalog::Entry::chargerPlugged, "bolt.fill"_sym, QStringLiteral("Charging"),
                                             LiveActivity::Trailing::text(QStringLiteral("80%"))));
        content.setOnScreen(true);
        // The activity was presented before the content came on screen, yet the pop has not begun:
        // it starts with the appearance, so the user does not miss it.
        QCOMPARE(content.arrival(), 0.0);
        QCOMPARE(content.text(), std::optional<QString>(QStringLiteral("80%")));
        settle(clock, 0.5);
        // A spring may still be a little off its target after half a second, so this asks for near
        // 1 and not for equality.
        QVERIFY(std::abs(content.arrival() - 1) < 0.05);

        // The volume readout outranks the charger and takes its place: another kind pops in afresh.
        center.present(volume(0.5));
        // A different kind restarts the arrival from the beginning, even though the content stayed
        // on screen throughout.
        QVERIFY(content.arrival() < 0.1);
        settle(clock, 1);
        QCOMPARE(content.levelFill(), 31.0);

        // A second step of the same kind: no pop, the fill slides.
        center.present(volume(0.75, "speaker.wave.3.fill"_sym));
        // Staying near 1 shows that the pop was not restarted, although both the level and the
        // symbol changed.
        QVERIFY(content.arrival() > 0.9);
        clock.advance(0.05);
        // After 0.05 s the fill is on its way from 31 to 0.75 * 62 = 46.5, strictly between the
        // two, so it slides and does not jump.
        QVERIFY(content.levelFill() > 31 && content.levelFill() < 46.5);
        settle(clock, 1);
        QCOMPARE(content.levelFill(), 46.5);
        content.setOnScreen(false);
    }

    void underReduceMotionTheReadoutIsThereAtOnce()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        ActivityContent content(center);
        content.setReduceMotion(true);
        center.present(volume(0.3));
        content.setOnScreen(true);
        // Read without advancing the clock, so the readout must be complete in the same call that
        // puts it on screen.
        QCOMPARE(content.arrival(), 1.0);
        content.setOnScreen(false);
    }

    void countdownClockTicksOnlyWhileShown()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        ActivityContent content(center);
        // Taken from the current scheduler and not from the system clock, because the countdown is
        // advanced in virtual time and has to be measured against the same source.
        const QDateTime deadline = Scheduler::current().now().addSecs(65);
        center.present(ActivityCatalog::makeCountdown(QStringLiteral("1:05"), "timer"_sym, LiveActivity::Trailing::countdown(deadline)));
        // Presented but not shown: the clock must not tick for a readout that nobody sees.
        QVERIFY(!content.isTicking());
        content.setOnScreen(true);
        QVERIFY(content.isTicking());
        QCOMPARE(content.text(), std::optional<QString>(QStringLiteral("1:05")));
        clock.advance(5.0);
        QCOMPARE(content.text(), std::optional<QString>(QStringLiteral("1:00")));
        // 75 s have now passed, 10 more than the deadline allows, so a plain subtraction would go
        // negative.
        clock.advance(70);
        // Past the deadline the clock holds at zero until the timer replaces the readout.
        QCOMPARE(content.text(), std::optional<QString>(QStringLiteral("0:00")));
        content.setOnScreen(false);
        QVERIFY(!content.isTicking());
        // Nothing may stay scheduled after leaving the screen, or the hidden readout would keep
        // waking up.
        QCOMPARE(clock.pendingCount(), 0);
    }

    void noActivityDrawsNothing()
    {
        test::VirtualScheduler clock;
        LiveActivityCenter center;
        ActivityContent content(center);
        content.setOnScreen(true);
        QImage image(300, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        content.paint(painter, image.rect());
        painter.end();
        // Samples every third pixel along the middle row, where a symbol, a text or a level bar
        // would be crossed.
        for (int x = 0; x < image.width(); x += 3)
            QCOMPARE(image.pixelColor(x, 16).alpha(), 0);
        content.setOnScreen(false);
    }
};

// As Q_OBJECT is used in a .cpp, the moc include has to follow the class.
QUORVEL_TEST(NotchContentTest)
#include "tst_NotchContent.moc"
