/*
 * Checks that ink drawn through InkCache gives exactly the pixels that drawing it straight with
 * QPainter gives. A Scene describes one drawing and renders it onto a repeatable noise backdrop,
 * with or without a cache, and the tests compare the two images. They also read heldBytes() to
 * tell whether ink was kept, drawn directly or held within the budget. Each test makes its own
 * cache, so what one keeps cannot affect another.
 */
#include "design/ContinuousCorners.h"
#include "design/InkCache.h"
#include "support/TestRegistry.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRandomGenerator>
#include <QTest>

using namespace quorvel;

namespace {

// The shape also picks the operation: dashedOutline is stroked with a dashed pen, the other two
// are filled.
enum class Shape { tile, glyph, dashedOutline };

// Outlines like the ones drawn through the cache: a rounded tile, a glyph of curves with a hole, the
// tray's dashed outline.
QPainterPath outline(Shape shape, const QPointF& at)
{
    if (shape == Shape::tile || shape == Shape::dashedOutline)
        return continuousCorners::roundedRect(QRectF(at, QSizeF(62, shape == Shape::tile ? 62 : 40)), 13);
    QPainterPath glyph;
    // With the odd-even rule the ellipse added inside the glyph becomes a hole, whichever way the
    // two outlines run.
    glyph.setFillRule(Qt::OddEvenFill);
    glyph.moveTo(at + QPointF(12, 0));
    glyph.cubicTo(at + QPointF(30, 2), at + QPointF(27, 20), at + QPointF(24, 30));
    glyph.cubicTo(at + QPointF(20, 44), at + QPointF(3, 41), at + QPointF(1.3, 27.7));
    glyph.lineTo(at + QPointF(9.4, 18.2));
    glyph.closeSubpath();
    glyph.addEllipse(QRectF(at + QPointF(8.3, 9.1), QSizeF(11.6, 13.7)));
    return glyph;
}

QPen dashedPen(const QColor& color, double width)
{
    // Qt measures dash patterns in pen widths, so {4, 4} at width 1.5 means dashes and gaps of 6
    // units each. Flat caps keep the dashes from growing into the gaps.
    QPen pen(color, width);
    pen.setDashPattern({4, 4});
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// What lies below the ink: every pixel different, some of them translucent where the format allows.
QImage backdrop(QImage::Format format, double ratio)
{
    QImage image(QSize(150, 90) * ratio, format);
    // The fixed seed makes each call with the same format and ratio return the same pixels. The
    // comparisons depend on it, since both sides start from a backdrop of their own.
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // RGB32 has no alpha channel, so its pixels are made opaque. The other format gets
            // alphas from 0 to 255, as bounded(256) excludes its upper limit, which exercises
            // blending over translucent pixels.
            const int alpha = format == QImage::Format_RGB32 ? 255 : int(noise.bounded(256));
            image.setPixelColor(x, y, QColor(noise.bounded(256), noise.bounded(256), noise.bounded(256), alpha));
        }
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// Tests fill this by position, so the order of the members matters; those from setUp on have
// defaults and may be left out. At ratio 2 the same scene covers 300 by 180 pixels.
struct Scene {
    Shape shape;
    QPointF at;
    QColor color;
    double ratio;
    QImage::Format format;
    bool twoClipRects; // the frame repaints two areas that cut across the ink
    std::function<void(QPainter&)> setUp = [](QPainter&) {};
    double penWidth = 1;
    QPoint viewOffset{7, 3}; // a view's place in its window

    // The scene drawn straight (no cache) or through `cache`.
    QImage draw(InkCache* cache) const
    {
        QImage target = backdrop(format, ratio);
        if (twoClipRects) {
            // The clip is in device pixels, hence the ratio. In points the two areas cover rows 0
            // to 40 across the full width and rows 47 to 90 from x = 40 to 140, so the rows
            // between them must keep the backdrop.
            target.paintEngine()->setSystemClip(QRegion(QRect(QPoint(0, 0), QSize(150, 40) * ratio))
                                                + QRegion(QRect(QPoint(40, 47) * ratio, QSize(100, 43) * ratio)));
        }
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(viewOffset);
        // Runs after the move to the view's place, so a rotation, mirroring or clip set by a test
        // is relative to the view, as in a real paint event.
        setUp(painter);
        const QPainterPath path = outline(shape, at);
        // The path, pen and colour are the same on both sides of each branch; only the route
        // through the cache differs.
        if (shape == Shape::dashedOutline) {
            if (cache)
                cache->strokePath(painter, path, dashedPen(color, penWidth));
            else
                painter.strokePath(path, dashedPen(color, penWidth));
        } else if (cache) {
            cache->fillPath(painter, path, color);
        } else {
            painter.fillPath(path, color);
        }
        painter.end();
        return target;
    }
};

} // namespace

// Makes Shape known to Qt's meta-type system, through which the test data columns store their
// values. The macro must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Shape)

class InkCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows vary the position within a pixel, the density, the format, the clip, the pen and
    // the painter's opacity, since each of them can change how edge pixels are rounded when
    // blended. At 2x, for example, x = 20.3 plus the view's 7 falls at pixel 54.6.
    void aCopyBlendsAsTheInkWouldBeDrawn_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("twoClipRects");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<double>("opacity");
        const QColor faint = QColor::fromRgbF(1, 1, 1, 0.08);
        const QColor note = QColor::fromRgbF(1, 1, 1, 0.4);
        const QColor green(90, 200, 120, 180);
        const int argb = QImage::Format_ARGB32_Premultiplied;
        const int rgb = QImage::Format_RGB32;
        QTest::newRow("tile, 1x") << Shape::tile << QPointF(20, 10) << faint << 1.0 << argb << false << 1.0 << 1.0;
        QTest::newRow("tile, 1x, within a pixel") << Shape::tile << QPointF(20.3, 9.55) << faint << 1.0 << argb << false << 1.0 << 1.0;
        QTest::newRow("tile, 2x, within a pixel") << Shape::tile << QPointF(20.3, 9.55) << faint << 2.0 << argb << false << 1.0 << 1.0;
        QTest::newRow("tile, 2x, two clip rects") << Shape::tile << QPointF(20.5, 10) << green << 2.0 << argb << true << 1.0 << 1.0;
        QTest::newRow("tile, 1.5x, opaque window") << Shape::tile << QPointF(20.25, 10.75) << faint << 1.5 << rgb << false << 1.0 << 1.0;
        QTest::newRow("tile, opaque ink") << Shape::tile << QPointF(20.5, 10.5) << QColor(Qt::white) << 2.0 << argb << false << 1.0 << 1.0;
        QTest::newRow("glyph, 1x") << Shape::glyph << QPointF(30.7, 20.2) << note << 1.0 << argb << false << 1.0 << 1.0;
        QTest::newRow("glyph, 2x") << Shape::glyph << QPointF(30.7, 20.2) << note << 2.0 << argb << false << 1.0 << 1.0;
        QTest::newRow("glyph, 2x, two clip rects") << Shape::glyph << QPointF(45.5, 25) << green << 2.0 << rgb << true << 1.0 << 1.0;
        QTest::newRow("dashed outline, 2x") << Shape::dashedOutline << QPointF(20.5, 20.5) << note << 2.0 << argb << false << 1.0 << 1.0;
        QTest::newRow("dashed outline, 2x, two clip rects")
            << Shape::dashedOutline << QPointF(20.5, 20.5) << faint << 2.0 << argb << true << 1.0 << 1.0;
        QTest::newRow("dashed outline, 1x, wide pen")
            << Shape::dashedOutline << QPointF(20.5, 20.5) << green << 1.0 << argb << false << 1.5 << 1.0;
        QTest::newRow("tile, 1x, faded") << Shape::tile << QPointF(20.3, 9.55) << faint << 1.0 << argb << false << 1.0 << 0.6;
        QTest::newRow("glyph, 2x, faded") << Shape::glyph << QPointF(30.7, 20.2) << green << 2.0 << argb << true << 1.0 << 0.45;
        QTest::newRow("dashed outline, 2x, faded")
            << Shape::dashedOutline << QPointF(20.5, 20.5) << note << 2.0 << argb << false << 1.0 << 0.5;
    }

    void aCopyBlendsAsTheInkWouldBeDrawn()
    {
        QFETCH(Shape, shape);
        QFETCH(QPointF, at);
        QFETCH(QColor, color);
        QFETCH(double, ratio);
        QFETCH(int, format);
        QFETCH(bool, twoClipRects);
        QFETCH(double, penWidth);
        QFETCH(double, opacity);
        // The format travels through its column as an int and becomes an enum value again here.
        // The opacity is captured by value, as setUp is called later, once for each drawing.
        Scene scene{shape, at, color, ratio, QImage::Format(format), twoClipRects,
                    [opacity](QPainter& painter) { painter.setOpacity(opacity); }};
        scene.penWidth = penWidth;
        const QImage direct = scene.draw(nullptr);
        // The ink must change the backdrop, or matching images would prove nothing.
        QVERIFY(direct != backdrop(scene.format, ratio));

        InkCache cache(1024 * 1024);
        QCOMPARE(scene.draw(&cache), direct); // made
        QVERIFY(cache.heldBytes() > 0);
        const qsizetype held = cache.heldBytes();
        QCOMPARE(scene.draw(&cache), direct); // copied again
        // An unchanged size after the second drawing shows that the same ink was not stored a
        // second time.
        QCOMPARE(cache.heldBytes(), held);
        // At 1x and 2x a move by whole points is a move by whole device pixels, so the ink keeps
        // its place within the pixel. At 1.5x, 11 points are 16.5 pixels, and the ink lands half a
        // pixel further on.
        scene.viewOffset += QPoint(11, 5); // the view moved in its window
        QCOMPARE(scene.draw(&cache), scene.draw(nullptr));
        // Colour and opacity change together while the outline stays the same, so anything still
        // held in the earlier colour must not be drawn in place of the new one.
        scene.color = QColor(255, 59, 48, 140); // the same outline in another colour, fading
        scene.setUp = [](QPainter& painter) { painter.setOpacity(0.7); };
        QCOMPARE(scene.draw(&cache), scene.draw(nullptr));
    }

    // Each row has something a stored copy could not reproduce exactly: a curved clip, a rotation,
    // a mirroring, another composition mode or a pen of one device pixel.
    void drawsDirectlyWhereACopyWouldNotBlendTheSame_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<std::function<void(QPainter&)>>("setUp");
        auto clipPath = [](QPainter& p) {
            QPainterPath round;
            round.addEllipse(QRectF(15, 5, 60, 50));
            p.setClipPath(round);
        };
        QTest::newRow("under a clip path") << Shape::tile << std::function<void(QPainter&)>(clipPath);
        QTest::newRow("rotated") << Shape::glyph << std::function<void(QPainter&)>([](QPainter& p) { p.rotate(12); });
        // Maps x to 120 - x, so the glyph's left edge near 21.6 goes to about 98.4 and the
        // mirrored glyph still lies inside the image.
        QTest::newRow("mirrored") << Shape::glyph << std::function<void(QPainter&)>([](QPainter& p) {
            p.translate(120, 0);
            p.scale(-1, 1);
        });
        QTest::newRow("added") << Shape::tile << std::function<void(QPainter&)>([](QPainter& p) {
            p.setCompositionMode(QPainter::CompositionMode_Plus);
        });
        // The empty setUp leaves the pen as the only cause. Width 1 at 1x is one device pixel,
        // while the same pen at 2x, in the test above, covers two and is cached.
        QTest::newRow("a pen one pixel wide") << Shape::dashedOutline << std::function<void(QPainter&)>([](QPainter&) {});
    }

    void drawsDirectlyWhereACopyWouldNotBlendTheSame()
    {
        QFETCH(Shape, shape);
        QFETCH(std::function<void(QPainter&)>, setUp);
        const Scene scene{shape, QPointF(20.3, 9.6), QColor(90, 200, 120, 180), 1.0,
                          QImage::Format_ARGB32_Premultiplied, false, setUp};
        InkCache cache(1024 * 1024);
        QCOMPARE(scene.draw(&cache), scene.draw(nullptr));
        // Equal pixels alone would not tell which route was taken; an empty cache shows that the
        // ink was drawn directly.
        QCOMPARE(cache.heldBytes(), 0);
    }

    void keepsWithinItsBudgetAndTheNewestInk()
    {
        const qsizetype budget = 1024 * 1024;
        InkCache cache(budget);
        // A tile at 2x takes about 130 kB (its coverage and its ink); drawn at ever new places within the pixel, each makes an image.
        for (int i = 0; i < 12; ++i) {
            // Steps of 1/16 point are 1/8 of a device pixel at 2x, so i = 0 to 7 go through eight
            // different places within the pixel.
            const Scene scene{Shape::tile, QPointF(20 + i / 16.0, 10), QColor::fromRgbF(1, 1, 1, 0.08), 2.0,
                              QImage::Format_ARGB32_Premultiplied, false};
            QCOMPARE(scene.draw(&cache), scene.draw(nullptr));
            QVERIFY(cache.heldBytes() > 0);
            // Checked after each drawing and not only at the end, because the budget must hold at
            // all times while the newest ink is still kept.
            QVERIFY(cache.heldBytes() <= budget);
        }
        // Ink whose image alone would take over a quarter of the budget is drawn directly.
        const Scene large{Shape::tile, QPointF(20, 10), QColor::fromRgbF(1, 1, 1, 0.08), 2.0,
                          QImage::Format_ARGB32_Premultiplied, false};
        // The budget here is 131072 bytes and a quarter of it 32768. The tile's image of about 65
        // kB is over that, so nothing may be stored.
        InkCache small(budget / 8);
        QCOMPARE(large.draw(&small), large.draw(nullptr));
        QCOMPARE(small.heldBytes(), 0);
    }

    // Ink whose coverage and colour together would take over a quarter of the budget keeps its colour
    // alone; a new colour draws the outline again.
    void theLargestInkIsKeptInItsColourAlone()
    {
        // The budget is 409600 bytes and a quarter of it 102400: one image of about 65 kB fits,
        // coverage and colour together at about 130 kB do not.
        const qsizetype budget = 400 * 1024; // a tile at 2x: an image of about 65 kB, two of them over a quarter
        InkCache cache(budget);
        Scene scene{Shape::tile, QPointF(20.3, 10), QColor::fromRgbF(1, 1, 1, 0.08), 2.0, QImage::Format_ARGB32_Premultiplied, true};
        QCOMPARE(scene.draw(&cache), scene.draw(nullptr));
        const qsizetype held = cache.heldBytes();
        QVERIFY(held > 0 && held <= budget / 4);
        scene.color = QColor(255, 59, 48, 140);
        QCOMPARE(scene.draw(&cache), scene.draw(nullptr));
        QCOMPARE(scene.draw(&cache), scene.draw(nullptr));
        // The size is the same as before the change of colour, so the image in the new colour took
        // the place of the old one instead of joining it.
        QCOMPARE(cache.heldBytes(), held);
    }

    // A pen a device pixel wide is drawn by Qt pixel by pixel and not cached; under the window's clip it
    // is drawn within each of its rectangles, where Qt writes the pixels itself instead of handing
    // runs of them to its pool, and the pixels are the same. A thinner pen, which Qt fades, is
    // drawn as it is.
    void aPenQtDrawsPixelByPixelIsDrawnAsItIs_data()
    {
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<bool>("cosmetic");
        QTest::addColumn<bool>("twoClipRects");
        QTest::addColumn<QColor>("color");
        QTest::newRow("a device pixel wide") << 1.0 << false << false << QColor::fromRgbF(1, 1, 1, 0.35);
        QTest::newRow("a device pixel wide, two clip rects") << 1.0 << false << true << QColor::fromRgbF(1, 1, 1, 0.15);
        // A cosmetic pen of width 0 is one device pixel wide under any transform, so it belongs
        // with the pens drawn pixel by pixel although its width is not 1.
        QTest::newRow("a hairline") << 0.0 << true << false << QColor(90, 200, 120, 180);
        QTest::newRow("half a pixel, faded by Qt") << 0.5 << false << false << QColor::fromRgbF(1, 1, 1, 0.35);
    }

    void aPenQtDrawsPixelByPixelIsDrawnAsItIs()
    {
        QFETCH(double, penWidth);
        QFETCH(bool, cosmetic);
        QFETCH(bool, twoClipRects);
        QFETCH(QColor, color);
        const auto draw = [&](InkCache* cache) {
            QImage target = backdrop(QImage::Format_ARGB32_Premultiplied, 1);
            // A system clip is set in both cases: the whole image as a single rectangle, or two
            // areas that cut across the dashed outline.
            target.paintEngine()->setSystemClip(twoClipRects ? QRegion(0, 0, 150, 40) + QRegion(40, 47, 100, 43)
                                                             : QRegion(0, 0, 150, 90));
            QPainter painter(&target);
            painter.setRenderHint(QPainter::Antialiasing);
            QPen pen = dashedPen(color, penWidth);
            pen.setCosmetic(cosmetic);
            // The half-pixel origin centres a pen of width 1 on whole pixels: the left side at x =
            // 6.5 covers exactly the column from 6 to 7.
            const QPainterPath path = continuousCorners::roundedRect(QRectF(6.5, 4.5, 137, 81), 12);
            if (cache)
                cache->strokePath(painter, path, pen);
            else
                painter.strokePath(path, pen);
            painter.end();
            return target;
        };
        InkCache cache(1024 * 1024);
        QCOMPARE(draw(&cache), draw(nullptr));
        // None of these pens may leave anything in the cache, neither those Qt draws pixel by
        // pixel nor the thinner one it fades.
        QCOMPARE(cache.heldBytes(), 0);
    }
};

QUORVEL_TEST(InkCacheTest)
#include "tst_InkCache.moc"
