/*
 * Follows the artwork picture as it flies between the collapsed notch's thumbnail and the open
 * panel's tile. MorphSurface joins a real model and root view; tests feed it a track with play,
 * open it by hovering, then step a virtual clock frame by frame and compare the morph with the
 * silhouette, the tile and the thumbnail. While the picture travels, both ends must hide their own
 * copy, and both must show it again on landing. Settings and accessibility options are shared by
 * the whole process, so init resets them before every test and data row.
 */
#include "SurfacePlatform.h"

#include "design/AccessibilityPreferences.h"
#include "design/AnimationTicker.h"
#include "design/PanelLayout.h"
#include "modules/ArtworkTile.h"
#include "notch/NotchViewModel.h"
#include "notch/surface/ArtworkMorph.h"
#include "notch/surface/CollapsedContent.h"
#include "notch/surface/ExpandedContentHost.h"
#include "notch/surface/NotchRootView.h"
#include "notch/surface/PanelContent.h"
#include "preferences/AppSettings.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QBuffer>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

using namespace quorvel;

// Lets PanelLayout be stored in a QVariant, which the test data columns need. The macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(quorvel::PanelLayout)

namespace {

constexpr double kFrame = 1.0 / 60;

// Red on the left half, green on the right: a sharp tile is told apart from its blurred glow.
QString twoColourArtwork()
{
    // The image starts uninitialised; the two rectangles together cover all of its 64 x 64 pixels.
    QImage image(64, 64, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 64, QColor(230, 20, 20));
    painter.fillRect(32, 0, 32, 64, QColor(20, 230, 20));
    // Painting must be finished before the image is encoded. PNG is lossless, so the two colours
    // survive the round trip exactly.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// The artwork's red (230, 20, 20) passes and its green (20, 230, 20) fails. The margins leave room
// for smoothing when the picture is scaled, while a red blended with much of another colour drops
// out.
bool sharpRed(const QColor& c)
{
    return c.red() > 150 && c.green() < 60;
}

// The root view with the real panel content, on a plain screen, the media under test control.
struct MorphSurface {
    // The view is built from the model and from its media and battery, so the model must be
    // declared first; it is then also destroyed last.
    NotchViewModel model;
    NotchRootView view;

    MorphSurface()
        : view(model, AppSettings::shared(), AccessibilityPreferences::shared(), &model.media(), &model.battery())
    {
        model.setMetrics(NotchMetrics{QSizeF(240, 32), test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080)), false});
        view.resize(800, 268);
        // A fixed answer keeps the position of the machine's real pointer out of the test.
        view.pointerLocation = [] { return QPoint(-1, -1); };
        view.setContentFactory(buildPanelContent);
        view.show(); // children are pictured only when on screen
    }

    // The accessors look the widgets up on each call and assume that they exist.
    ArtworkMorph& morph() { return *view.findChild<ArtworkMorph*>(); }
    CollapsedContent& collapsed() { return *view.findChild<CollapsedContent*>(); }
    ExpandedContentHost& host() { return *view.contentHost(); }

    // Brings in a track and lets the notch settle. Without `artwork` the payload has no
    // artworkData key at all, which stands for a track that has no picture.
    void play(test::VirtualScheduler& clock, bool playing, bool artwork)
    {
        QJsonObject payload{{"title", "Song"}, {"artist", "Artist"}, {"playing", playing}, {"duration", 200}};
        if (artwork)
            payload.insert("artworkData", twoColourArtwork());
        model.media().apply(payload);
        // Background work started by the payload has to finish before time moves on, or the
        // settled second could pass without its result.
        clock.drainBackground();
        clock.advance(1); // the peek settles
    }

    // Leaves the opening at its first frame: the callers find the picture still at its starting
    // place and step the frames themselves.
    void open(test::VirtualScheduler& clock)
    {
        model.hoverChanged(true);
        clock.runUntilIdle();
    }

    // How far the silhouette has come from its collapsed height towards the open one.
    double silhouetteProgress() const
    {
        const double collapsed = NotchRootView::surfaceSize(PanelState::mediaPeek(), model.metrics()).height();
        const double open = NotchRootView::surfaceSize(PanelState::expanded(), model.metrics()).height();
        return (view.surfaceRect().height() - collapsed) / (open - collapsed);
    }
};

} // namespace

class ArtworkMorphTest : public QObject {
    Q_OBJECT

    test::SurfacePlatform platform_;

private Q_SLOTS:
    void initTestCase() { platform_ = test::SurfacePlatform::install(); }

    // Runs before each data row too, so a row that fails before its own clean-up does not spoil
    // the next one.
    void init()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setPanelLayout(PanelLayout::columns);
        settings.setPanelWidth(680);
        settings.setShowMedia(true);
        platform_.a11y->set(false, false);
    }

    // The settings outlive this class, so the layout is put back for whatever runs later in the
    // same process.
    void cleanupTestCase() { AppSettings::shared().setPanelLayout(PanelLayout::columns); }

    void theFrameAndRadiusBetweenTheEnds_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<double>("radius");
        // From a 15-point thumbnail at (294, 8), radius 4, to a 62-point tile at (85, 77), radius 13.
        QTest::newRow("at the thumbnail") << 0.0 << QRectF(294, 8, 15, 15) << 4.0;
        // Each value moves a quarter of its way: x is 294 - 0.25 * 209 = 241.75, the side is 15 +
        // 0.25 * 47 = 26.75 and the radius is 4 + 0.25 * 9 = 6.25.
        QTest::newRow("a quarter") << 0.25 << QRectF(241.75, 25.25, 26.75, 26.75) << 6.25;
        QTest::newRow("half way") << 0.5 << QRectF(189.5, 42.5, 38.5, 38.5) << 8.5;
        QTest::newRow("at the tile") << 1.0 << QRectF(85, 77, 62, 62) << 13.0;
        // Progress must not be clamped at 1: x goes on to 294 - 1.02 * 209 = 80.82, a little
        // beyond the tile.
        QTest::newRow("the spring's overshoot") << 1.02 << QRectF(80.82, 78.38, 62.94, 62.94) << 13.18;
    }
    void theFrameAndRadiusBetweenTheEnds()
    {
        QFETCH(double, progress);
        QFETCH(QRectF, frame);
        QFETCH(double, radius);
        const QRectF thumbnail(294, 8, 15, 15);
        const QRectF tile(85, 77, 62, 62);
        const QRectF opening = ArtworkMorph::frameAt(thumbnail, tile, progress);
        QCOMPARE(opening.x(), frame.x());
        QCOMPARE(opening.y(), frame.y());
        QCOMPARE(opening.width(), frame.width());
        QCOMPARE(opening.height(), frame.height());
        QCOMPARE(ArtworkMorph::radiusAt(4, 13, progress), radius);
        // Closing runs the same path backwards.
        const QRectF closing = ArtworkMorph::frameAt(tile, thumbnail, 1 - progress);
        // For the quarter row, closing is at 0.75 and x is 85 + 0.75 * 209 = 241.75 again. The
        // small allowance covers the rounding in 1 - progress.
        QVERIFY(qAbs(closing.x() - frame.x()) < 1e-9 && qAbs(closing.width() - frame.width()) < 1e-9);
    }

    void theArtworkTravelsWithThePanelBothWays_data()
    {
        QTest::addColumn<PanelLayout>("layout");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("tileSide");
        QTest::newRow("columns") << PanelLayout::columns << false << ArtworkTile::columns.side;
        QTest::newRow("one at a time") << PanelLayout::focused << false << ArtworkTile::focused.side;
        QTest::newRow("columns, reduce motion") << PanelLayout::columns << true << ArtworkTile::columns.side;
    }
    // Follows one opening and one closing. The layout and the motion preference are set before the
    // surface is built, and the thumbnail's frame is noted while the notch is still collapsed, as
    // the starting point to check against.
    void theArtworkTravelsWithThePanelBothWays()
    {
        QFETCH(PanelLayout, layout);
        QFETCH(bool, reduceMotion);
        QFETCH(double, tileSide);
        AppSettings::shared().setPanelLayout(layout);
        platform_.a11y->set(reduceMotion, false);
        test::VirtualScheduler clock;
        MorphSurface s;
        s.play(clock, true, true);
        QCOMPARE(s.model.panelState(), PanelState::mediaPeek());
        ArtworkMorph& morph = s.morph();
        QVERIFY(!morph.isTravelling());
        QVERIFY(!morph.isVisible());
        const QRectF thumbnail = morph.thumbnailFrame();

        s.open(clock);
        ArtworkTile* tile = morph.panelTile();
        QVERIFY(tile);
        QCOMPARE(tile->look().side, tileSide);
        QVERIFY(morph.isTravelling());
        QCOMPARE(morph.currentFrame(), thumbnail);
        int frames = 0;
        while (morph.isTravelling()) {
            // Both ends leave their places empty while the one picture travels, in step with the
            // silhouette's own spring (or its Reduce Motion replacement).
            QVERIFY(tile->isPictureHidden());
            QVERIFY(s.collapsed().isThumbnailHidden());
            QVERIFY(qAbs(morph.progress() - s.silhouetteProgress()) < 1e-6);
            // The tile's frame is asked for anew on every step, so the flight is held to where the
            // tile is now and not to where it was at the start.
            QCOMPARE(morph.currentFrame(), ArtworkMorph::frameAt(thumbnail, tile->frameIn(&s.view), morph.progress()));
            // A widget cannot paint outside its own geometry, so the morph has to cover the whole
            // frame, rounded outwards to whole pixels.
            QVERIFY(morph.geometry().contains(morph.currentFrame().toAlignedRect()));
            clock.advance(kFrame);
            // A limit of two seconds, so that a flight that never ends fails instead of hanging.
            QVERIFY(++frames < 120);
        }
        // 0.2 s is 12 frames, and one more is allowed for the step that notices the end. The
        // spring has to take longer, which shows that the two rows really run different
        // animations.
        if (reduceMotion)
            QVERIFY(frames <= 13); // the 0.2 s ease
        else
            QVERIFY(frames > 13);
        QVERIFY(!morph.isVisible());
        QVERIFY(!tile->isPictureHidden());
        QVERIFY(!s.collapsed().isThumbnailHidden());
        // Noted while the panel is still open, as the closing flight must start exactly here.
        const QRectF landed = tile->frameIn(&s.view);

        // Closing: the tile is hidden before the leaving content is pictured, then the picture flies
        // back to the thumbnail.
        s.model.hoverChanged(false);
        // Long enough for the model to leave the expanded state after the pointer has gone, while
        // the picture is still at its starting place.
        clock.advance(0.25);
        QCOMPARE(s.model.panelState(), PanelState::mediaPeek());
        QVERIFY(morph.isTravelling());
        QCOMPARE(morph.currentFrame(), landed);
        QVERIFY(s.collapsed().isThumbnailHidden());
        frames = 0;
        while (morph.isTravelling()) {
            // The morph counts from 0 to 1 in both directions, but the silhouette now shrinks from
            // 1 to 0, hence the complement.
            QVERIFY(qAbs(morph.progress() - (1 - s.silhouetteProgress())) < 1e-6);
            QCOMPARE(morph.currentFrame(), ArtworkMorph::frameAt(landed, thumbnail, morph.progress()));
            clock.advance(kFrame);
            QVERIFY(++frames < 120);
        }
        QVERIFY(!morph.isVisible());
        QVERIFY(!s.collapsed().isThumbnailHidden());
        platform_.a11y->set(false, false);
    }

    void theLeavingPictureOfTheClosingPanelHasNoTile()
    {
        test::VirtualScheduler clock;
        MorphSurface s;
        s.play(clock, true, true);
        s.open(clock);
        clock.advance(1);
        ArtworkTile* tile = s.morph().panelTile();
        const QRectF frame = tile->frameIn(&s.host());
        // Eight points in from the tile's left edge at mid height, inside the red half. The point
        // is in the host's coordinates because the host is what gets grabbed.
        const QPoint inRed = QPointF(frame.left() + 8, frame.center().y()).toPoint();
        QVERIFY(sharpRed(s.host().grab().toImage().pixelColor(inRed))); // the check can see the tile

        s.model.hoverChanged(false);
        clock.advance(0.25);
        QVERIFY(s.host().isLeaving());
        // The picture flies above; the content's own picture keeps the glow but not the tile.
        QVERIFY(!sharpRed(s.host().grab().toImage().pixelColor(inRed)));
    }

    void nothingTravelsWithoutAPictureAtBothEnds_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("artwork");
        QTest::addColumn<bool>("showMedia");
        QTest::newRow("a track without artwork") << true << false << true;
        QTest::newRow("paused: no peek, no thumbnail") << false << true << true;
        QTest::newRow("media module off: no peek, no tile") << true << true << false;
    }
    // Needs a thumbnail and a tile for a flight, and each row takes away at least one of them. The
    // panel must still open, with the thumbnail never hidden and the morph never shown during the
    // half second that is watched.
    void nothingTravelsWithoutAPictureAtBothEnds()
    {
        QFETCH(bool, playing);
        QFETCH(bool, artwork);
        QFETCH(bool, showMedia);
        AppSettings::shared().setShowMedia(showMedia);
        test::VirtualScheduler clock;
        MorphSurface s;
        s.play(clock, playing, artwork);
        s.open(clock);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        ArtworkMorph& morph = s.morph();
        QVERIFY(!morph.isTravelling());
        for (int i = 0; i < 30; ++i) {
            clock.advance(kFrame);
            QVERIFY(!morph.isVisible());
            QVERIFY(!s.collapsed().isThumbnailHidden());
        }
        // There may be no tile at all, as when the media module is off.
        if (ArtworkTile* tile = morph.panelTile())
            QVERIFY(!tile->isPictureHidden());
        AppSettings::shared().setShowMedia(true);
    }

    // Midway the picture is drawn where it travels, scaled to its frame and rounded off at the frame's
    // corners, and nothing of it falls outside the frame or outside the silhouette.
    void theTravellingPictureIsDrawnRoundedInItsFrame()
    {
        test::VirtualScheduler clock;
        MorphSurface s;
        s.play(clock, true, true);
        s.open(clock);
        ArtworkMorph& morph = s.morph();
        for (int i = 0; i < 5; ++i)
            clock.advance(kFrame);
        QVERIFY(morph.isTravelling());
        const QRectF frame = morph.currentFrame();
        // Makes the corner check below meaningful: with a radius of 6, a point 0.5 in from both
        // edges is about 7.8 from the arc's centre and so lies outside the rounding.
        QVERIFY(morph.currentRadius() >= 6);
        const QImage shown = s.view.grab().toImage();
        const auto at = [&](double x, double y) { return shown.pixelColor(QPointF(x, y).toPoint()); };
        const double middle = frame.center().y();
        // A quarter of the width in from either side is the middle of the red or the green half,
        // far from the seam between them.
        QVERIFY(sharpRed(at(frame.left() + frame.width() / 4, middle)));
        const QColor right = at(frame.right() - frame.width() / 4, middle);
        QVERIFY(right.green() > 150 && right.red() < 60);
        QVERIFY(!sharpRed(at(frame.left() + 0.5, frame.top() + 0.5))); // the rounded corner
        QVERIFY(!sharpRed(at(frame.left() - 2, middle)));
        QVERIFY(s.view.surfaceRect().contains(frame));
    }

    // Reverses a closing flight after six frames, or 0.1 s. The new flight has to start from the
    // frame the picture had reached, not from the thumbnail.
    void aPanelReopenedMidwayTurnsThePictureAroundWhereItIs()
    {
        test::VirtualScheduler clock;
        MorphSurface s;
        s.play(clock, true, true);
        s.open(clock);
        clock.advance(1);
        s.model.hoverChanged(false);
        clock.advance(0.25);
        ArtworkMorph& morph = s.morph();
        for (int i = 0; i < 6; ++i)
            clock.advance(kFrame);
        QVERIFY(morph.isTravelling());
        const QRectF midway = morph.currentFrame();
        // Shows that the picture has not landed yet; otherwise the reversal would be an ordinary
        // opening.
        QVERIFY(midway != morph.thumbnailFrame());

        s.open(clock);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        QVERIFY(morph.isTravelling());
        QCOMPARE(morph.currentFrame(), midway); // no jump
        ArtworkTile* tile = morph.panelTile(); // the new opening's own tile
        QVERIFY(tile && tile->isPictureHidden());
        // The loop also stops after 120 frames, so the check after it is what tells a landing from
        // a timeout.
        for (int i = 0; i < 120 && morph.isTravelling(); ++i)
            clock.advance(kFrame);
        QVERIFY(!morph.isTravelling());
        QVERIFY(!tile->isPictureHidden());
        QVERIFY(!s.collapsed().isThumbnailHidden());
    }
};

QUORVEL_TEST(ArtworkMorphTest)
#include "tst_ArtworkMorph.moc"
