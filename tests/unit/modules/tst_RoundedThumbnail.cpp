#include "modules/RoundedThumbnail.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;

namespace {

QImage picture(int seed)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 200, 220));
    return image;
}

} // namespace

class RoundedThumbnailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The panes are built afresh at every opening: each crop is made once and handed out again.
    void aPictureIsCroppedOncePerSizeAndDensity()
    {
        const QImage photo = picture(1);
        const QPixmap chip = roundedThumbnail(photo, 44, 7, 2);
        QCOMPARE(chip.size(), QSize(88, 88));
        QCOMPARE(chip.devicePixelRatio(), 2.0);
        const QImage pixels = chip.toImage();
        QCOMPARE(qAlpha(pixels.pixel(0, 0)), 0);
        QCOMPARE(pixels.pixelColor(44, 44), photo.pixelColor(80, 60));

        QCOMPARE(roundedThumbnail(photo, 44, 7, 2).cacheKey(), chip.cacheKey());
        QCOMPARE(roundedThumbnail(QImage(photo), 44, 7, 2).cacheKey(), chip.cacheKey());
        QVERIFY(roundedThumbnail(photo, 44, 7, 1).cacheKey() != chip.cacheKey());
        QVERIFY(roundedThumbnail(photo, 16, 3, 2).cacheKey() != chip.cacheKey());
        QVERIFY(roundedThumbnail(picture(1), 44, 7, 2).cacheKey() != chip.cacheKey()); // another picture, alike
    }

    // However many files pass through the shelf, the kept crops stay within their budget: the oldest
    // are dropped and cropped again when next shown.
    void manyPicturesPushOutTheOldestCrops()
    {
        const QImage first = picture(2);
        const qint64 firstCrop = roundedThumbnail(first, 44, 7, 2).cacheKey();
        QList<QImage> others;
        qint64 newestCrop = 0;
        for (int i = 0; i < 100; ++i) {
            others.append(picture(i + 3));
            newestCrop = roundedThumbnail(others.last(), 44, 7, 2).cacheKey();
        }
        QCOMPARE(roundedThumbnail(others.last(), 44, 7, 2).cacheKey(), newestCrop);
        QVERIFY(roundedThumbnail(first, 44, 7, 2).cacheKey() != firstCrop);
    }
};

QUORVEL_TEST(RoundedThumbnailTest)
#include "tst_RoundedThumbnail.moc"
