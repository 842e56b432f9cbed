/*
 * Exercises the Qt clipboard backend against the application's real QClipboard, both on its own
 * and below a clipboard manager. Some tests change the clipboard directly, as another program
 * would, and check the change count and the content the backend reports; others write through the
 * backend and read the clipboard back. Where a manager is involved, the backend is installed
 * first, the manager is started, and a virtual clock is advanced by the poll interval, because a
 * copy is noticed when a poll runs. All tests share one clipboard, so it is cleared before each of
 * them.
 */
#include "platform/Platform.h"
#include "platform/linux/QtPasteboard.h"
#include "services/ClipboardManager.h"
#include "support/SimulatedHaptics.h"
#include "support/TestRegistry.h"
#include "support/TimeBound.h"
#include "support/VirtualScheduler.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <memory>

using namespace quorvel;
using platform::linux_backend::QtPasteboard;

namespace {

QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

// Another program copies: the clipboard gets content this backend did not write.
void copyElsewhere(const QMap<QString, QByteArray>& formats)
{
    // The clipboard takes ownership in setMimeData, so the object is neither deleted here nor used
    // again.
    auto* data = new QMimeData;
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        data->setData(it.key(), it.value());
    clipboard().setMimeData(data);
}

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The real clipboard of the offscreen platform, which works within the process.
class QtPasteboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each test function and each data row, so nothing is left over from
    // the one before.
    void init() { clipboard().clear(); }

    void everyOutsideChangeMovesTheCount()
    {
        QtPasteboard pasteboard;
        // Counts are compared with this starting value, since the clearing in init and earlier
        // tests leave no fixed number to expect.
        const int before = pasteboard.changeCount();
        QCOMPARE(pasteboard.changeCount(), before); // reading it changes nothing
        clipboard().setText(QStringLiteral("one"));
        // The same text once more: the count follows changes and not content, so the two calls add
        // 2.
        clipboard().setText(QStringLiteral("one"));
        QCOMPARE(pasteboard.changeCount(), before + 2);
        QCOMPARE(pasteboard.text(), std::optional<QString>(QStringLiteral("one")));
    }

    void passwordMarkersAreReported_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("concealed");
        QTest::addColumn<bool>("transient");
        // For the KDE hint the value decides: "secret" conceals the content, while another value
        // under the same format does not.
        QTest::newRow("KDE secret hint") << QtPasteboard::kdePasswordHint << QByteArray("secret") << true << false;
        QTest::newRow("KDE hint of another kind") << QtPasteboard::kdePasswordHint << QByteArray("accepted") << false << false;
        // The next two formats act by their presence alone; their data is empty.
        QTest::newRow("concealed format") << platform::pasteboardType::concealed << QByteArray() << true << false;
        QTest::newRow("transient format") << platform::pasteboardType::transient << QByteArray() << false << true;
        QTest::newRow("plain text only") << QStringLiteral("text/html") << QByteArray("<b>x</b>") << false << false;
    }

    void passwordMarkersAreReported()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, value);
        QFETCH(bool, concealed);
        QFETCH(bool, transient);
        QtPasteboard pasteboard;
        // Plain text is offered along with the marker in every row, so the reported types must
        // hold both.
        copyElsewhere({{platform::pasteboardType::text, "hunter2"}, {format, value}});
        const QStringList types = pasteboard.types();
        QVERIFY(types.contains(platform::pasteboardType::text));
        QCOMPARE(types.contains(platform::pasteboardType::concealed), concealed);
        QCOMPARE(types.contains(platform::pasteboardType::transient), transient);
    }

    void fileUrlsOnlyWhenEveryUrlIsAFile()
    {
        QtPasteboard pasteboard;
        const QList<QUrl> files{QUrl::fromLocalFile("/home/ada/b.txt"), QUrl::fromLocalFile("/home/ada/a b.txt")};
        auto* data = new QMimeData;
        data->setUrls(files);
        clipboard().setMimeData(data);
        QCOMPARE(pasteboard.fileUrls(), files);

        // The earlier object now belongs to the clipboard, so changed content needs a new one.
        data = new QMimeData;
        data->setUrls({files.first(), QUrl("https://example.org/")});
        clipboard().setMimeData(data);
        // A single web address empties the whole list; the file beside it is not returned on its
        // own.
        QVERIFY(pasteboard.fileUrls().isEmpty());
        clipboard().setText(QStringLiteral("/home/ada/b.txt"));
        // Text that happens to be a path does not count as a file.
        QVERIFY(pasteboard.fileUrls().isEmpty());
    }

    void imagesComeAsOfferedWithoutDecoding()
    {
        QtPasteboard pasteboard;
        const QByteArray offered = png(30, 20);
        copyElsewhere({{platform::pasteboardType::png, offered}});
        // The expected value holds the offered bytes, their format name and an empty decoded
        // image.
        QCOMPARE(pasteboard.image(), std::optional<platform::PasteboardImage>({offered, "png", {}})); // passed through

        QImage picture(12, 7, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
        copyElsewhere({{QStringLiteral("image/bmp"), bmp}});
        QCOMPARE(pasteboard.image(), std::optional<platform::PasteboardImage>({bmp, "bmp", {}}));

        clipboard().setImage(picture);
        const std::optional<platform::PasteboardImage> inMemory = pasteboard.image();
        QVERIFY(inMemory);
        // An image set as a QImage has no encoded bytes to pass through, so it is handed over
        // decoded and reading it does not pay for an encoding.
        QVERIFY(inMemory->encoded.isEmpty());
        QCOMPARE(inMemory->decoded.size(), QSize(12, 7));

        clipboard().setText(QStringLiteral("no picture"));
        QVERIFY(!pasteboard.image());
    }

    // A large picture copied: the poll stays short (converting 8192 by 8192 pixels to PNG once
    // held the main thread for 3 s) and the image is recorded once the background is done.
    void aLargeImageIsConvertedOffThePoll()
    {
        test::VirtualScheduler clock;
        platform::install<platform::Pasteboard>(std::make_unique<QtPasteboard>());
        ClipboardManager manager;
        manager.start();
        QImage large(2000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < large.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(large.scanLine(y));
            // The colour changes from pixel to pixel. A plain fill would compress quickly and make
            // the time limit say little.
            for (int x = 0; x < large.width(); ++x)
                line[x] = qRgb(x * 7 + y, x ^ y, y * 13);
        }
        clipboard().setImage(large);
        // Just the poll is timed. Filling the picture and draining the background lie outside the
        // measurement.
        QElapsedTimer elapsed;
        elapsed.start();
        clock.advance(ClipboardManager::pollInterval);
        QVERIFY2(elapsed.elapsed() < test::complexityBoundMs(100), qPrintable(QStringLiteral("%1 ms").arg(elapsed.elapsed())));
        QVERIFY(manager.history().items.isEmpty());
        clock.drainBackground();
        QCOMPARE(manager.history().items.size(), 1);
        // Both sides shrink from 2000 to 160, as the picture is square.
        QCOMPARE(manager.history().items.first().kind().thumbnail()->size(), QSize(160, 160));
    }

    void writingBackCountsOnceAndIsReadableByOthers()
    {
        QtPasteboard pasteboard;
        const int before = pasteboard.changeCount();
        pasteboard.clearContents();
        pasteboard.writeText(QStringLiteral("copied back"));
        // Clearing and writing are two calls but move the count by one, so a caller can account
        // for its own write as a single change.
        QCOMPARE(pasteboard.changeCount(), before + 1);
        QCOMPARE(clipboard().text(), QStringLiteral("copied back"));

        const QList<QUrl> files{QUrl::fromLocalFile("/srv/x.png"), QUrl::fromLocalFile("/srv/y.png")};
        pasteboard.clearContents();
        pasteboard.writeFileUrls(files);
        QCOMPARE(clipboard().mimeData()->urls(), files);
        // Files are offered in a second form besides the URL list: the word copy, then one URL per
        // line with no line end after the last.
        QCOMPARE(clipboard().mimeData()->data(QtPasteboard::gnomeCopiedFiles), QByteArray("copy\nfile:///srv/x.png\nfile:///srv/y.png"));
        QVERIFY(!clipboard().mimeData()->hasFormat(platform::pasteboardType::text)); // the earlier text was cleared

        const QByteArray image = png(8, 8);
        pasteboard.clearContents();
        pasteboard.writePngData(image);
        QCOMPARE(clipboard().mimeData()->data(platform::pasteboardType::png), image);
        // Three rounds of clearing and writing so far, each counted once.
        QCOMPARE(pasteboard.changeCount(), before + 3);

        clipboard().setText(QStringLiteral("someone else"));
        // A change from outside still counts after the backend's own writes.
        QCOMPARE(pasteboard.changeCount(), before + 4);
    }

    // The round trip the history relies on: an entry put back is not recorded as a new copy.
    void theHistoryDoesNotRecordItsOwnCopyBack()
    {
        test::VirtualScheduler clock;
        platform::install<platform::Haptics>(std::make_unique<test::SimulatedHaptics>());
        platform::install<platform::Pasteboard>(std::make_unique<QtPasteboard>());
        ClipboardManager manager;
        manager.start();
        clipboard().setText(QStringLiteral("first"));
        // A poll sees what the clipboard holds at that moment, so it has to run before the next
        // copy replaces this text.
        clock.advance(ClipboardManager::pollInterval);
        clipboard().setText(QStringLiteral("second"));
        clock.advance(ClipboardManager::pollInterval);
        const ClipboardHistory before = manager.history();
        QCOMPARE(before.items.size(), 2);

        // The newest entry comes first, so the last one is "first", the older of the two.
        manager.copy(before.items.last());
        QCOMPARE(clipboard().text(), QStringLiteral("first"));
        // Several polls pass, so a late recording would show as well. The history must equal the
        // earlier one: no new entry, and "first" not moved to the top.
        clock.advance(3 * ClipboardManager::pollInterval);
        QCOMPARE(manager.history(), before);

        auto* secret = new QMimeData;
        secret->setText(QStringLiteral("hunter2"));
        // The text itself is offered as usual; the hint alone is what keeps it out of the history.
        secret->setData(QtPasteboard::kdePasswordHint, "secret");
        clipboard().setMimeData(secret);
        clock.advance(ClipboardManager::pollInterval);
        QCOMPARE(manager.history(), before);
    }
};

QUORVEL_TEST(QtPasteboardTest)
#include "tst_QtPasteboard.moc"
