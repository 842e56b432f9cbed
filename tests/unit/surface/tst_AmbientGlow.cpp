/*
 * Checks the glow's painting pixel by pixel against a plain drawing of the same strokes. A case
 * feeds an AmbientGlow its input under a virtual clock, advances to the wanted moment, then lets
 * the glow and paintReference draw on equal canvases. The reference reads the glow's current
 * layers, so the clock must stand still between the two drawings that are compared. One test
 * covers growing, fading and partly repainted surfaces with a tolerance per row; the other takes
 * empty, NaN, huge or inverted rectangles and demands equal images.
 */
#include "SurfacePlatform.h"

#include "design/AnimationTicker.h"
#include "notch/surface/AmbientGlow.h"
#include "notch/surface/NotchEdgeShape.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace quorvel;

namespace {

// One step of the virtual clock, in seconds, at 60 frames a second.
constexpr double kFrame = 1.0 / 60;

// The glow as it was first drawn: every blur layer of both strokes, one translucent stroke after
// another straight onto the target.
void paintReference(QPainter& painter, const AmbientGlow& glow, const QRectF& surface, double radius, bool expanded)
{
    constexpr int layers = 5;
    const QPainterPath outline = NotchEdgeShape(radius).path(surface);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const AmbientGlow::Layer& colour : glow.layers()) {
        for (const AmbientGlow::Stroke& stroke : {AmbientGlow::wideStroke(expanded), AmbientGlow::thinStroke(expanded)}) {
            for (int layer = 0; layer < layers; ++layer) {
                QColor c = colour.color;
                // With both opacities at 1 the five layers get alphas of 0.4, 0.32, 0.24, 0.16 and
                // 0.08, so the narrowest stroke is the strongest and the overlaps build the soft
                // edge. The clamp keeps the value in the range setAlphaF accepts.
                c.setAlphaF(std::clamp(colour.opacity * stroke.opacity * 2.0 / layers * (1.0 - layer / double(layers)), 0.0, 1.0));
                // The pen widens by a fifth of the blur per layer: a width of 2 with a blur of 10
                // gives 4, 6, 8, 10 and 12.
                QPen pen(c, stroke.width + stroke.blur * (layer + 1) / layers, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                // Qt's default limit is 2, which would cut off sharp joins sooner.
                pen.setMiterLimit(10);
                painter.strokePath(outline, pen);
            }
        }
    }
    painter.restore();
}

// A drawing target given in logical units. Every call to paint starts from a fresh image, so two
// drawings on one canvas differ only by what their callbacks draw.
struct Canvas {
    QSize size;
    double ratio;
    QColor backdrop;
    QRegion repainted; // empty for all of it

    QImage paint(const std::function<void(QPainter&)>& draw) const
    {
        // The image is sized in device pixels: 800 x 268 at a ratio of 1.25 becomes 1000 x 335.
        // Setting the ratio on the image afterwards lets the callbacks keep drawing in logical
        // units.
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(backdrop);
        // The system clip is in device pixels, so the region is scaled first: at a ratio of 2 a
        // hole of 680 x 200 at (60, 0) becomes 1360 x 400 at (120, 0). Unlike a clip set on the
        // painter, it still holds if the drawing code changes or drops the painter's own clip.
        if (!repainted.isEmpty())
            image.paintEngine()->setSystemClip(QTransform::fromScale(ratio, ratio).map(repainted));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        return image;
    }
};

// Returns the largest gap in any one channel and stores in `pixels` how many pixels differ at all.
// Both images must have the same size and 32 bits per pixel, as the rows are read as QRgb. The
// values compared are the premultiplied ones, so a colour under zero alpha cannot cause a
// difference.
int largestDifference(const QImage& a, const QImage& b, int* pixels)
{
    int largest = 0;
    *pixels = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(lineA[x]) - qRed(lineB[x])), std::abs(qGreen(lineA[x]) - qGreen(lineB[x])),
                                    std::abs(qBlue(lineA[x]) - qBlue(lineB[x])), std::abs(qAlpha(lineA[x]) - qAlpha(lineB[x]))});
            largest = std::max(largest, d);
            *pixels += d > 0;
        }
    }
    return largest;
}

} // namespace

class AmbientGlowTest : public QObject {
    Q_OBJECT

    test::SurfacePlatform platform_;

private Q_SLOTS:
    // Until this has run, the pointers in platform_ are null.
    void initTestCase() { platform_ = test::SurfacePlatform::install(); }

    // The glow is drawn at one surface (`before`), then one frame later at `surface`, and
    // that second drawing is compared with the reference strokes. Over a clear target (as the
    // translucent window's backing store is under the glow) it must match exactly; over an opaque one
    // the strokes' rounding differs a little from the image's.
    void paintsWhatTheStrokesPaint_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QRectF>("before");
        QTest::addColumn<QRectF>("surface");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QColor>("backdrop");
        QTest::addColumn<QRegion>("repainted");
        QTest::addColumn<int>("tolerance");

        // The fractional edges make the outline fall between device pixels, where antialiasing has
        // to agree as well.
        const QRectF collapsed(280.25, 0, 240, 32);
        const QRectF expanded(20.4, 0, 759.3, 247.6);
        const QRectF opening(90.7, 0, 620.1, 180.35);
        const QColor clear = Qt::transparent;
        const QColor grey(40, 40, 40);
        const QPointF still;
        // Around a steady middle, as a frame of a moving surface repaints.
        const QRegion ring = QRegion(0, 0, 800, 268) - QRegion(60, 0, 680, 200);
        // An empty region, which Canvas takes as no clip.
        const QRegion all;
        QTest::newRow("collapsed 1x") << 1.0 << false << "lit" << collapsed << collapsed << 10.0 << still << clear
            << all << 0;
        QTest::newRow("collapsed 2x") << 2.0 << false << "lit" << collapsed << collapsed << 10.0 << still << clear
            << all << 0;
        QTest::newRow("expanded 1x, grown since") << 1.0 << true << "lit" << opening << expanded << 24.0 << still
            << clear << all << 0;
        QTest::newRow("expanded 2x, grown since") << 2.0 << true << "lit" << opening << expanded << 24.0 << still
            << clear << all << 0;
        QTest::newRow("opening 1.5x") << 1.5 << true << "lit" << expanded << opening << 20.0 << still << clear
            << all << 0;
        QTest::newRow("cross-fading collapsed 1x") << 1.0 << false << "cross-fading" << collapsed << collapsed
            << 10.0 << still << clear << all << 0;
        QTest::newRow("cross-fading collapsed 2x") << 2.0 << false << "cross-fading" << collapsed << collapsed
            << 10.0 << still << clear << all << 0;
        QTest::newRow("cross-fading expanded 1x") << 1.0 << true << "cross-fading" << expanded << expanded << 24.0
            << still << clear << all << 0;
        QTest::newRow("cross-fading expanded 2x") << 2.0 << true << "cross-fading" << expanded << expanded << 24.0
            << still << clear << all << 0;
        QTest::newRow("fading in 2x") << 2.0 << true << "fading in" << opening << expanded << 24.0 << still
            << clear << all << 0;
        QTest::newRow("fading out 1x") << 1.0 << false << "fading out" << collapsed << collapsed << 10.0 << still
            << clear << all << 0;
        QTest::newRow("expanded 1x, only a ring repainted") << 1.0 << true << "lit" << expanded << expanded
            << 24.0 << still << clear << ring << 0;
        QTest::newRow("cross-fading 2x, only a ring repainted") << 2.0 << true << "cross-fading" << opening
            << expanded << 24.0 << still << clear << ring << 0;
        // Corners tighter than the strokes' reach; a top between two rows under a painter moved off the grid.
        QTest::newRow("tight corners 1x") << 1.0 << true << "lit" << opening << expanded << 2.5 << still << clear
            << all << 0;
        // The top lands at (1.6 + 0.4) * 1.25 = 2.5 device pixels, half way between two rows.
        QTest::newRow("top between rows, moved, 1.25x") << 1.25 << false << "lit" << collapsed
            << QRectF(100.3, 1.6, 500.2, 200.7) << 12.0 << QPointF(7.3, 0.4) << clear << all << 0;
        // The tolerance is in channel steps out of 255, for the worst pixel.
        QTest::newRow("expanded 1x over grey") << 1.0 << true << "lit" << expanded << expanded << 24.0 << still
            << grey << all << 5;
        QTest::newRow("cross-fading 2x over grey") << 2.0 << true << "cross-fading" << opening << expanded << 24.0
            << still << grey << all << 5;
    }
    void paintsWhatTheStrokesPaint()
    {
        QFETCH(double, ratio);
        QFETCH(bool, expanded);
        QFETCH(QString, moment);
        QFETCH(QRectF, before);
        QFETCH(QRectF, surface);
        QFETCH(double, radius);
        QFETCH(QPointF, offset);
        QFETCH(QColor, backdrop);
        QFETCH(QRegion, repainted);
        QFETCH(int, tolerance);
        // Declared before the glow, so it is destroyed after it.
        test::VirtualScheduler clock;
        AmbientGlow glow;
        const QColor green(30, 200, 120);
        glow.setInput({true, true, green, 1});
        // Two seconds of frames bring the glow to its steady state. "fading in" skips them, so
        // that the 0.1 s below is all the time its fade has had.
        if (moment != "fading in") {
            for (double t = 0; t < 2; t += kFrame)
                clock.advance(kFrame);
        }
        if (moment == "cross-fading")
            glow.setInput({true, true, QColor(230, 60, 170), 2});
        if (moment == "fading out")
            glow.setInput({true, false, green, 1});
        // Stops a cross-fade or fade part of the way through; a steady glow is unaffected. The
        // checks that follow make sure the row really shows the moment it names.
        clock.advance(0.1);
        const std::vector<AmbientGlow::Layer> layers = glow.layers();
        QVERIFY(!layers.empty());
        if (moment == "cross-fading")
            QVERIFY(layers.size() == 2 && layers.front().color != layers.back().color);
        // Matches "fading in" and "fading out" but not "cross-fading", which does not start with
        // the word.
        if (moment.startsWith("fading"))
            QVERIFY(layers.back().opacity > 0 && layers.back().opacity < 0.9);
        const Canvas canvas{QSize(800, 268), ratio, backdrop, repainted};
        auto draw = [&](const QRectF& at, auto paint) {
            return canvas.paint([&](QPainter& painter) {
                painter.translate(offset);
                paint(painter, at);
            });
        };
        auto product = [&](QPainter& painter, const QRectF& at) { glow.paint(painter, at, radius, expanded); };
        // The picture is thrown away. The call matters because it leaves the glow with whatever it
        // keeps from painting at the earlier surface, which must not show in the next frame.
        draw(before, product);
        clock.advance(kFrame);
        const QImage painted = draw(surface, product);
        const QImage reference
            = draw(surface, [&](QPainter& painter, const QRectF& at) { paintReference(painter, glow, at, radius, expanded); });
        // A blank reference would match a glow that paints nothing, so it has to differ from the
        // bare backdrop.
        QVERIFY(reference != canvas.paint([](QPainter&) {}));
        int differing = 0;
        const int largest = largestDifference(painted, reference, &differing);
        if (largest > tolerance)
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(differing).arg(largest)));
    }

    // Geometry no frame should bring: the glow paints what the strokes paint, nothing or only what
    // falls on the canvas, and neither allocates nor touches memory beyond it.
    void unusableGeometryPaintsWhatTheStrokesPaint_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QRectF>("surface");
        QTest::newRow("no area") << QRectF(300, 0, 0, 0);
        QTest::newRow("not a number") << QRectF(nan, 0, 240, 32);
        QTest::newRow("far off") << QRectF(1e7, 1e7, 240, 32);
        QTest::newRow("far larger than the canvas") << QRectF(-1e6, 0, 3e6, 1e6);
        // The same area as (280, 0, 240, 32), given from its opposite corner.
        QTest::newRow("upside down") << QRectF(520, 32, -240, -32);
        // Spans x from -100.5 to 899.5 and y from -20.3 to 160.3, so the left, top and right edges
        // lie off the canvas and the bottom one on it.
        QTest::newRow("partly off the canvas") << QRectF(-100.5, -20.3, 1000, 180.6);
    }
    // The clock is not advanced between the two drawings, so both use the same layers. No
    // tolerance is given: the images must be equal, even where both are blank.
    void unusableGeometryPaintsWhatTheStrokesPaint()
    {
        QFETCH(QRectF, surface);
        test::VirtualScheduler clock;
        AmbientGlow glow;
        glow.setInput({true, true, QColor(30, 200, 120), 1});
        for (double t = 0; t < 2; t += kFrame)
            clock.advance(kFrame);
        const Canvas canvas{QSize(800, 268), 1, Qt::transparent, QRegion()};
        const QImage painted = canvas.paint([&](QPainter& painter) { glow.paint(painter, surface, 10, false); });
        const QImage reference = canvas.paint([&](QPainter& painter) { paintReference(painter, glow, surface, 10, false); });
        QCOMPARE(painted, reference);
    }
};

QUORVEL_TEST(AmbientGlowTest)
#include "tst_AmbientGlow.moc"
