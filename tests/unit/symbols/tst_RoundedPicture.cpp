/*
 * Draws one noise picture twice onto identical noise backdrops, once under ordinary painter clip
 * paths and once through drawRoundedPicture, and compares the two results byte by byte. Qt Test
 * runs the test once per row of the data function, and each row feeds the same drawing lambda, so
 * the two passes differ only in the composed flag. Fixed seeds make the backdrop repeatable, which
 * also lets the test rebuild it later to prove that something was painted.
 */
#include "design/ContinuousCorners.h"
#include "design/RoundedPicture.h"
#include "support/TestRegistry.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace quorvel;

namespace {

// Every pixel different, some translucent: what a wrong offset, scale or mask would show.
QImage noise(const QSize& size, quint32 seed, bool translucent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = translucent ? int(random.bounded(256)) : 255;
            image.setPixelColor(x, y, QColor(random.bounded(256), random.bounded(256), random.bounded(256), alpha));
        }
    }
    return image;
}

// Compares raw bytes, so both images must have the same size and four bytes per pixel, as those
// from noise() do. Alpha counts like the colour channels.
int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const uchar*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const uchar*>(b.constScanLine(y));
        for (int i = 0; i < a.width() * 4; ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

} // namespace

class RoundedPictureTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The composed picture lands where the painter would draw it under the two outlines as clips: the
    // same pixels but for a level or two of rounding at the cut edges, whatever the device's density,
    // the painter's scale (an entrance) and opacity, the frame's repaint areas, the outline within and a
    // clip of the painter's own.
    void theCutPictureMatchesTheOneDrawnUnderClips_data()
    {
        // Values in each row are streamed in the order of these columns, while QFETCH looks them
        // up by name and type, so a change here has to be made in all three places.
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("twoClipRects");
        QTest::addColumn<bool>("within");
        QTest::addColumn<bool>("ownClip");
        QTest::newRow("1x") << 1.0 << 1.0 << 1.0 << false << false << false;
        QTest::newRow("2x, faded") << 2.0 << 1.0 << 0.6 << false << false << false;
        QTest::newRow("1.5x, scaled") << 1.5 << 0.93 << 1.0 << false << false << false;
        QTest::newRow("two repaint areas, within an outline") << 1.0 << 1.0 << 1.0 << true << true << false;
        QTest::newRow("2x, scaled, faded, within an outline") << 2.0 << 1.07 << 0.45 << false << true << false;
        QTest::newRow("the painter's own clip") << 2.0 << 1.0 << 0.8 << false << true << true;
    }

    void theCutPictureMatchesTheOneDrawnUnderClips()
    {
        QFETCH(double, ratio);
        QFETCH(double, scale);
        QFETCH(double, opacity);
        QFETCH(bool, twoClipRects);
        QFETCH(bool, within);
        QFETCH(bool, ownClip);
        const QPixmap picture = QPixmap::fromImage(noise(QSize(90, 90), 3, false));
        // The fractional edges put the cut between device pixels, and 90 source pixels squeezed
        // into 67.4 units force resampling.
        const QRectF frame(21.3, 9.6, 67.4, 67.4);
        QPainterPath outline;
        outline.addEllipse(QRectF(30.2, 4.1, 110, 60.7));
        const auto draw = [&](bool composed) {
            QImage target = noise(QSize(150, 110) * ratio, 9, true);
            target.setDevicePixelRatio(ratio);
            if (twoClipRects) {
                // The system clip is in device pixels, hence the multiplication by ratio. With the
                // view offset of 3 the unscaled frame spans y 12.6 to 80, so it crosses both areas
                // and the unpainted gap from 40 to 47.
                target.paintEngine()->setSystemClip(QRegion(QRect(QPoint(0, 0), QSize(150, 40) * ratio))
                                                    + QRegion(QRect(QPoint(40, 47) * ratio, QSize(100, 43) * ratio)));
            }
            QPainter painter(&target);
            painter.translate(7, 3); // a view's place in its window
            // Scales about (55, 45), near the frame's centre: that point stays at (62, 48) in the
            // window at any scale.
            painter.translate(55, 45);
            painter.scale(scale, scale);
            painter.translate(-55, -45);
            painter.setOpacity(opacity);
            if (ownClip)
                painter.setClipRect(QRectF(30.5, 0, 120, 60));
            const auto drawPicture = [&](QPainter& p) { p.drawPixmap(frame, picture, picture.rect()); };
            if (composed) {
                drawRoundedPicture(painter, frame, 14, within ? &outline : nullptr, drawPicture);
            } else {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                // Intersecting keeps the clip rectangle set above; replacing would drop it and the
                // direct drawing would spill past it.
                if (within)
                    painter.setClipPath(outline, ownClip ? Qt::IntersectClip : Qt::ReplaceClip);
                painter.setClipPath(continuousCorners::roundedRect(frame, 14), Qt::IntersectClip);
                drawPicture(painter);
            }
            // The painter must let go of the image before it is returned, since locals are
            // destroyed only after the return value is made.
            painter.end();
            return target;
        };
        const QImage direct = draw(false);
        const QImage composed = draw(true);
        // Without this, two untouched backdrops would agree perfectly and pass. The size is
        // already in device pixels, so it isn't multiplied by ratio again.
        QVERIFY(direct != noise(direct.size(), 9, true)); // the picture was drawn at all
        QVERIFY(largestChannelDifference(direct, composed) <= 2);
    }
};

QUORVEL_TEST(RoundedPictureTest)
#include "tst_RoundedPicture.moc"
