/*
 * Runs the Linux ImageThumbnailer on files written to a temporary folder and checks the size of
 * the result, the refusals, the owner's lifetime and the answering thread. Most checks go through
 * thumbnailOf(), which issues one request on a virtual clock, insists that nothing is answered
 * during the call, and then drains the background work. The last test leaves the virtual clock out
 * and waits on the real event loop instead.
 */
#include "platform/linux/ImageThumbnailer.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

using namespace quorvel;
using platform::linux_backend::ImageThumbnailer;

namespace {

// Bitwise CRC-32 as PNG chunks use it: the register starts as all ones and is inverted at the end.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
        // sign-extended and disturb the upper 24 bits.
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers most significant byte first: 13 becomes 00 00 00 0D.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The start of a PNG that claims `width` by `height` pixels: enough for its size to be read.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    // The length 5 is explicit because the literal contains zero bytes, at which a plain
    // conversion from a C string would stop.
    const QByteArray ihdr = "IHDR" + bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The chunk length 13 counts the data only (4 + 4 + 5 bytes), while the checksum also covers
    // the type "IHDR".
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + ihdr + bigEndian(crc32(ihdr));
}

} // namespace

class ImageThumbnailerTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QUrl imageFile(const QString& name, const QSize& size, const char* format = "PNG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = dir.filePath(name);
        image.save(path, format);
        return QUrl::fromLocalFile(path);
    }

    QUrl writtenFile(const QString& name, const QByteArray& contents)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return QUrl::fromLocalFile(file.fileName());
    }

    // The answer for `file`, on the virtual clock.
    std::optional<std::optional<QImage>> thumbnailOf(const QUrl& file, const QSizeF& size = {80, 80}, double scale = 2)
    {
        test::VirtualScheduler clock;
        ImageThumbnailer thumbnailer;
        QObject owner;
        // The outer optional stays empty until the callback runs; the inner one is the answer
        // itself, empty when there is no thumbnail.
        std::optional<std::optional<QImage>> answer;
        thumbnailer.requestThumbnail(file, size, scale, &owner, [&](std::optional<QImage> image) { answer = image; });
        if (answer)
            return std::nullopt; // answered before the call returned: a fault
        clock.drainBackground();
        return answer;
    }

private Q_SLOTS:
    void imagesAreScaledToFitAndNeverEnlarged_data()
    {
        // The default request is 80 by 80 at scale 2, a box of 160 by 160 pixels. 400x200 is
        // halved and halved again by the ratio 0.4 to 160x80; 300x900 shrinks to a height of 160
        // and a width of 53.3, kept as 53.
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("wide picture") << QSize(400, 200) << "PNG" << QSize(160, 80);
        QTest::newRow("tall photo") << QSize(300, 900) << "JPEG" << QSize(53, 160);
        QTest::newRow("small icon stays small") << QSize(50, 30) << "PNG" << QSize(50, 30);
    }

    void imagesAreScaledToFitAndNeverEnlarged()
    {
        QFETCH(QSize, image);
        QFETCH(QString, format);
        QFETCH(QSize, pixels);
        const auto answer = thumbnailOf(imageFile(QStringLiteral("picture.") + format.toLower(), image, qPrintable(format)));
        QVERIFY(answer);
        QVERIFY(answer->has_value());
        QCOMPARE((*answer)->size(), pixels);
        // The ratio carries the requested scale, so 160 pixels are drawn as 80 logical units.
        QCOMPARE((*answer)->devicePixelRatio(), 2.0);
    }

    void whatIsNoImageGetsNoThumbnail_data()
    {
        QTest::addColumn<QUrl>("file");
        // The files are written while the table is built and read later by the test; the folder is
        // a member of the fixture, so they last that long.
        QTest::newRow("text file") << writtenFile(QStringLiteral("notes.txt"), "just words\n");
        QTest::newRow("text named like an image") << writtenFile(QStringLiteral("fake.png"), "not a picture");
        QTest::newRow("folder") << QUrl::fromLocalFile(dir.path());
        QTest::newRow("missing file") << QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.png")));
        QTest::newRow("web address") << QUrl(QStringLiteral("https://example.org/a.png"));
        // The header claims 400 million pixels in a file of a few dozen bytes, so the refusal can
        // be tested without a real picture of that size.
        QTest::newRow("more pixels than worth decoding") << writtenFile(QStringLiteral("huge.png"), pngHeaderClaiming(20000, 20000));
    }

    void whatIsNoImageGetsNoThumbnail()
    {
        QFETCH(QUrl, file);
        const auto answer = thumbnailOf(file);
        // An answer must still come; only its content is empty. A request that is silently ignored
        // fails here.
        QVERIFY(answer);
        QVERIFY(!answer->has_value());
    }

    void noAnswerReachesAnOwnerThatIsGone()
    {
        test::VirtualScheduler clock;
        ImageThumbnailer thumbnailer;
        bool answered = false;
        {
            // The owner dies at the end of this block, after the request but before the background
            // work is drained.
            QObject owner;
            thumbnailer.requestThumbnail(imageFile(QStringLiteral("a.png"), {20, 20}), {80, 80}, 2, &owner,
                                         [&](std::optional<QImage>) { answered = true; });
        }
        clock.drainBackground();
        QVERIFY(!answered);
    }

    void answersComeBackOnTheMainThread()
    {
        // Without a VirtualScheduler the answer arrives through the running event loop, which
        // QTRY_VERIFY keeps turning while it waits.
        ImageThumbnailer thumbnailer;
        QObject owner;
        QThread* answeredOn = nullptr;
        std::optional<QImage> image;
        thumbnailer.requestThumbnail(imageFile(QStringLiteral("b.png"), {640, 480}), {80, 80}, 1, &owner,
                                     [&](std::optional<QImage> i) {
                                         answeredOn = QThread::currentThread();
                                         image = i;
                                     });
        QTRY_VERIFY(answeredOn);
        QCOMPARE(answeredOn, QThread::currentThread());
        // 640x480 fitted into 80x80 at scale 1 is divided by 8.
        QCOMPARE(image->size(), QSize(80, 60));
    }
};

QUORVEL_TEST(ImageThumbnailerTest)
#include "tst_ImageThumbnailer.moc"
