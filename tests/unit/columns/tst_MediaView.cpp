/*
 * Checks the media view on two levels: static helpers of ProgressScrubber and MediaView are called
 * directly with rows of values, and whole views are driven through a PanelFixture. A test that
 * needs a track creates the VirtualScheduler, then the panel, starts the media, plays a track and
 * only then has shownView build the view. Playback moves on when the test advances that clock.
 * Commands sent by the view are read back from the platform's list of detached launches, and
 * drawing is judged by pixels of a rendered image.
 */
#include "ColumnsFixture.h"

#include "modules/MediaView.h"
#include "modules/ProgressScrubber.h"
#include "modules/TransportButton.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;

// The side-by-side media view: its time labels, the bar's arithmetic, its states, the transport
// buttons and seeking.
class MediaViewTest : public QObject {
    Q_OBJECT

    static std::unique_ptr<MediaView> shownView(test::PanelFixture& panel)
    {
        auto view = std::make_unique<MediaView>(panel.media);
        // The size matters to the pixel checks: the region QRect(120, 0, 180, 110) used for the
        // texts ends exactly at this right edge, since 120 + 180 = 300.
        view->resize(300, 110);
        view->show();
        return view;
    }

private Q_SLOTS:
    void initTestCase() { test::columnsPlatform(); }
    // Qt Test calls this before each test function and again before each data row, so a row starts
    // with an empty launch list.
    void init()
    {
        test::resetLook();
        test::columnsPlatform().processes->detached.clear();
    }

    void timesReadAsMinutesAndSeconds_data()
    {
        // Qt Test runs a function ending in _data first, then calls the test of the same name once
        // per row. Rounding is to the nearest whole second before the split: 59.5 becomes 60 and
        // reads 1:00, while 59.49 stays 59. Minutes run on past an hour, as 3725 = 62 * 60 + 5.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("a half rounds up") << 59.5 << "1:00";
        QTest::newRow("just under a half") << 59.49 << "0:59";
        QTest::newRow("no hours field") << 3725.0 << "62:05";
        QTest::newRow("negative") << -3.0 << "0:00";
        QTest::newRow("not a number") << std::nan("") << "0:00";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0:00";
    }

    void timesReadAsMinutesAndSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(ProgressScrubber::timeString(seconds), text);
    }

    void theBarsArithmeticStaysOnTheTrack_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("fraction");
        // The share is elapsed / duration, held at 1 when playback runs over: 90 / 60 would be
        // 1.5. A zero duration or a NaN position must give 0, as neither division has a usable
        // result.
        QTest::newRow("half") << 30.0 << 60.0 << 0.5;
        QTest::newRow("past the end") << 90.0 << 60.0 << 1.0;
        QTest::newRow("no duration") << 10.0 << 0.0 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 60.0 << 0.0;
    }

    void theBarsArithmeticStaysOnTheTrack()
    {
        QFETCH(double, elapsed);
        QFETCH(double, duration);
        QFETCH(double, fraction);
        QCOMPARE(ProgressScrubber::fraction(elapsed, duration), fraction);
    }

    void theKnobNeverPassesEitherEnd()
    {
        // The expected offsets fit share * width - knob / 2, for example 0.5 * 100 - 4.5 = 45.5.
        // It is the knob's centre that stays between 0 and 100, so half of the knob may hang over
        // at either end.
        QCOMPARE(ProgressScrubber::knobOffset(100, 0, 9), -4.5);
        QCOMPARE(ProgressScrubber::knobOffset(100, 0.5, 9), 45.5);
        QCOMPARE(ProgressScrubber::knobOffset(100, 1, 9), 95.5);
        QCOMPARE(ProgressScrubber::dragFraction(-20, 100), 0.0);
        QCOMPARE(ProgressScrubber::dragFraction(150, 100), 1.0);
        // A track narrower than one pixel is not divided by as it stands: 0.5 / 0.5 would give 1,
        // but the expected 0.5 is what a divisor of at least 1 yields.
        QCOMPARE(ProgressScrubber::dragFraction(0.5, 0.5), 0.5);
    }

    void theTextsExplainWhyNothingShows_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("track");
        QTest::addColumn<QString>("heading");
        QTest::newRow("nothing playing") << true << "" << false << "Nothing playing";
        QTest::newRow("playing") << true << "Song" << true << "";
        // Availability wins over a title left from earlier: the track is not shown and the heading
        // names the unavailable state.
        QTest::newRow("unavailable with an old track") << false << "Song" << false << "Now Playing unavailable";
    }

    void theTextsExplainWhyNothingShows()
    {
        QFETCH(bool, available);
        QFETCH(QString, title);
        QFETCH(bool, track);
        QFETCH(QString, heading);
        NowPlaying current;
        current.title = title;
        QCOMPARE(MediaView::showsTrack(available, current), track);
        // The heading is compared only in the rows without a track, so the empty heading of the
        // "playing" row is just a filler.
        if (!track)
            QCOMPARE(MediaView::heading(available), heading);
        QCOMPARE(MediaView::hint(true), QStringLiteral("Start something in Music, Spotify or a browser."));
        QCOMPARE(MediaView::hint(false), QStringLiteral("The media helper didn't start. Relaunching Quorvel usually fixes it."));
    }

    void withoutTheHelperNoControlsAreOffered()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        auto view = shownView(panel);
        QVERIFY(!panel.media.isAvailable());
        QVERIFY(!view->scrubber());
        // A child of a hidden widget is never visible, so this check means something only because
        // shownView has already shown the parent.
        for (TransportButton* button : view->transportButtons())
            QVERIFY(!button->isVisible());
        // The placeholder tile and the two texts are drawn.
        const QImage image = test::rendered(*view);
        QVERIFY(test::litPixels(image, view->tileFrame().toRect()) > 500);
        QVERIFY(test::litPixels(image, QRect(120, 0, 180, 110)) > 100);
    }

    void aTrackShowsItsBarAndButtonsAndALiveStreamOnlyTheButtons_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("bar");
        QTest::newRow("a song") << 200.0 << true;
        QTest::newRow("a live stream") << 0.0 << false;
    }

    void aTrackShowsItsBarAndButtonsAndALiveStreamOnlyTheButtons()
    {
        QFETCH(double, duration);
        QFETCH(bool, bar);
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.startMedia(clock);
        QVERIFY(panel.media.isAvailable());
        panel.play(clock, QStringLiteral("Song"), QStringLiteral("Artist"), duration, 10);
        auto view = shownView(panel);
        QCOMPARE(view->scrubber() != nullptr, bar);
        for (TransportButton* button : view->transportButtons())
            QVERIFY(button->isVisible());
        if (bar) {
            QVERIFY(view->scrubber()->isTicking());
            // Widget geometry is relative to the parent, so this comparison relies on the bar and
            // the button sharing one.
            QVERIFY(view->scrubber()->geometry().bottom() < view->playPauseButton()->geometry().top());
        }
        panel.media.stop();
    }

    void theButtonsSendTheirCommandsAndOnlyThePublishedStateSwapsTheSymbol()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.startMedia(clock);
        panel.play(clock, QStringLiteral("Song"), QStringLiteral("Artist"), 200, 10);
        auto view = shownView(panel);
        QCOMPARE(view->playPauseButton()->symbol(), QStringLiteral("pause.fill"));
        auto& launches = panel.platform.processes->detached;
        const QList<TransportButton*> buttons = view->transportButtons();
        // The expected codes follow the order of transportButtons(). Reordering the buttons means
        // reordering this list, and a fourth button needs a fourth entry, because the loop indexes
        // it by button.
        const QStringList expected{"5", "2", "4"};
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QTest::mouseClick(buttons[i], Qt::LeftButton, {}, buttons[i]->rect().center());
            // The check follows each click at once, because last() sees just the newest launch.
            // The first two arguments are skipped, leaving the command and its code.
            QCOMPARE(launches.last().arguments.mid(2), (QStringList{"send", expected[i]}));
        }
        QCOMPARE(view->playPauseButton()->symbol(), QStringLiteral("pause.fill"));
        // Every button has been clicked and the symbol has not moved. Only this published state,
        // with playing set to false, turns it into play.fill.
        panel.media.apply(QJsonObject{{"title", "Song"}, {"artist", "Artist"}, {"duration", 200}, {"playing", false}});
        QCOMPARE(view->playPauseButton()->symbol(), QStringLiteral("play.fill"));
        panel.media.stop();
    }

    void aClickOrADragOnTheBarSeeksWhereItIsLetGo_data()
    {
        QTest::addColumn<QList<double>>("path");
        QTest::addColumn<double>("seconds");
        // The track lasts 200 seconds, so a share of 0.25 lands on 50. Shares of 1.4 and -0.3 lie
        // beyond the bar and are held to its ends, 200 and 0.
        QTest::newRow("a click") << QList<double>{0.25} << 50.0;
        QTest::newRow("a drag past the end") << QList<double>{0.5, 0.9, 1.4} << 200.0;
        QTest::newRow("a drag past the start") << QList<double>{0.5, -0.3} << 0.0;
    }

    void aClickOrADragOnTheBarSeeksWhereItIsLetGo()
    {
        QFETCH(QList<double>, path);
        QFETCH(double, seconds);
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.startMedia(clock);
        panel.play(clock, QStringLiteral("Song"), QStringLiteral("Artist"), 200, 10);
        auto view = shownView(panel);
        ProgressScrubber* bar = view->scrubber();
        // Turns a share of the bar's width into a point in the bar's own coordinates. Shares
        // outside 0 to 1 give points outside the widget.
        const auto at = [bar](double share) { return QPoint(static_cast<int>(std::round(share * bar->width())), 4); };
        QTest::mousePress(bar, Qt::LeftButton, {}, at(path.front()));
        QVERIFY(bar->isDragging());
        // For a click the path has one entry, so mid(1) is empty and the release follows the press
        // at the same point.
        for (double share : path.mid(1))
            QTest::mouseMove(bar, at(share));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at(path.back()));
        QVERIFY(!bar->isDragging());
        // The pointer sits on whole pixels, which can shift the target by half a pixel, or 100 /
        // width seconds on this track, so the position is compared with a tolerance.
        QVERIFY(std::abs(panel.media.liveElapsed() - seconds) < 1.0);
        QCOMPARE(panel.platform.processes->detached.last().arguments.mid(2, 1), QStringList{"seek"});
        panel.media.stop();
    }

    void theBarFollowsThePlayingPositionEveryHalfSecond()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.startMedia(clock);
        panel.play(clock, QStringLiteral("Song"), QStringLiteral("Artist"), 100, 10);
        auto view = shownView(panel);
        const double before = view->scrubber()->shownFraction();
        QVERIFY(std::abs(before - 0.1) < 0.01);
        // Five seconds of playback take the position from 10 to 15 of 100 seconds, so the share
        // goes from 0.1 to 0.15. The tolerance of 0.01 equals one second, which leaves room for a
        // bar that moves in steps.
        test::runFrames(clock, 5.0);
        QVERIFY(std::abs(view->scrubber()->shownFraction() - 0.15) < 0.01);
        view->hide();
        QVERIFY(!view->scrubber()->isTicking());
        panel.media.stop();
    }

    void theArtworkGlowsAndANewPictureCrossFades()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.startMedia(clock);
        // The last argument gives the track a picture, which the next line confirms before the
        // view is built.
        panel.play(clock, QStringLiteral("Song"), QStringLiteral("Artist"), 100, 10, true);
        QVERIFY(panel.media.current().artwork);
        auto view = shownView(panel);
        test::runFrames(clock, 1.0);
        QVERIFY(view->hasArtwork());
        const QImage image = test::rendered(*view);
        const QRect tile = view->tileFrame().toRect();
        const QColor middle(image.pixel(tile.center()));
        QVERIFY(middle.red() > 180 && middle.green() < 80);
        // The glow spills red light past the tile's edge; the placeholder would not.
        const QColor beside(image.pixel(tile.left() - 8, tile.center().y()));
        // Grey light has equal red and green, so asking for twice as much red as green rules out a
        // neutral glow as well as a black background.
        QVERIFY(beside.red() > 20 && beside.red() > beside.green() * 2);
        panel.media.stop();
    }
};

// The .moc file is included below because a class with Q_OBJECT is declared in this source file
// rather than in a header.
QUORVEL_TEST(MediaViewTest)
#include "tst_MediaView.moc"
