/*
 * Tests ClipboardManager with a simulated pasteboard, simulated haptics and a virtual clock. A
 * test puts content on the pasteboard and advances the clock by one poll interval, at which the
 * manager notices the change. Images then wait in the background queue and reach the history only
 * when that queue is drained, so some tests stop between the two steps to see what was queued or
 * to change the state under a pending image. Each test gets a fresh set from init.
 */
#include "platform/Platform.h"
#include "services/ClipboardManager.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedPasteboard.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel;

namespace {

// All these images have the same colour, so tests tell one copy from another by its size.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the name of a Qt image format, so the same picture can be offered as BMP or PNG.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The colour is checked again after conversion, to show that the content survived and not just the
// size.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// The same count gives the same list, so a test can call this again for the expected value:
// files(2) is file0.txt and file1.txt.
QList<QUrl> files(int count)
{
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/home/ada/file%1.txt").arg(i)));
    return urls;
}

// Gives an empty string for an item that is not text, so a comparison fails instead of
// dereferencing nothing.
QString textOf(const ClipItem& item)
{
    return item.kind().textValue() ? *item.kind().textValue() : QString();
}

} // namespace

// Needed for the image columns of the data-driven tests below.
Q_DECLARE_METATYPE(quorvel::platform::PasteboardImage)

class ClipboardManagerTest : public QObject {
    Q_OBJECT

    test::SimulatedPasteboard* pasteboard = nullptr;
    // Like pasteboard, a plain pointer to an object whose ownership went to platform::install.
    test::SimulatedHaptics* haptics = nullptr;
    std::unique_ptr<test::VirtualScheduler> clock;
    std::unique_ptr<ClipboardManager> manager;

    // The newest entry comes first. The reference follows the manager's history, so keep a copy to
    // compare before and after.
    const QList<ClipItem>& items() const { return manager->history().items; }
    // A poll, then whatever it handed to the background (image decoding) and its landing.
    void poll()
    {
        clock->advance(ClipboardManager::pollInterval);
        clock->drainBackground();
    }

private Q_SLOTS:
    void init()
    {
        pasteboard = platform::install<platform::Pasteboard>(std::make_unique<test::SimulatedPasteboard>());
        haptics = platform::install<platform::Haptics>(std::make_unique<test::SimulatedHaptics>());
        clock = std::make_unique<test::VirtualScheduler>();
        // Copied before the manager starts, so that each test also begins with content that must
        // not be recorded.
        pasteboard->copyText(QStringLiteral("already there"));
        manager = std::make_unique<ClipboardManager>();
        manager->start();
    }

    void cleanup()
    {
        // The manager goes before the clock, since it may still have a poll scheduled there.
        manager.reset();
        clock.reset();
    }

    void eachNewCopyIsRecordedOnceAtTheNextPoll()
    {
        QSignalSpy changes(manager.get(), &ClipboardManager::historyChanged);
        poll();
        QVERIFY(items().isEmpty()); // what was there before is not a copy the user made since

        pasteboard->copyText(QStringLiteral("hello"));
        // The poll is due after more than 0.5 and no later than 0.6 seconds, so this advance falls
        // just short of it.
        clock->advance(0.5);
        QVERIFY(items().isEmpty());
        clock->advance(0.1);
        QCOMPARE(items().size(), 1);
        QCOMPARE(textOf(items().first()), QStringLiteral("hello"));
        // Entries carry the scheduler's time, which is the virtual clock here.
        QCOMPARE(items().first().date(), Scheduler::current().now());
        poll();
        poll();
        // The two further polls found nothing new and must not signal again.
        QCOMPARE(changes.count(), 1);
    }

    void theTickReadsOnlyTheCountAndEachKindOfCopyIsReadOnTheMainQueue()
    {
        pasteboard->copyText(QStringLiteral("text"));
        poll();
        pasteboard->copyFiles(files(2), QStringLiteral("file0.txt"));
        poll();
        pasteboard->copyImage(png(4, 4));
        poll();
        pasteboard->copyImage(platform::PasteboardImage{encoded(picture(4, 4), "BMP"), "bmp", {}});
        poll();
        pasteboard->copyText(QStringLiteral("secret"), {platform::pasteboardType::concealed});
        poll();
        // Five copies but four entries, because the concealed text is left out.
        QCOMPARE(items().size(), 4);
        // Background work on an image has to use data already fetched by the main thread, never
        // the pasteboard itself.
        QCOMPARE(pasteboard->readsOffMainThread.load(), 0);
    }

    void copyingTheSameTextAgainMovesItUpAsANewEntry()
    {
        pasteboard->copyText(QStringLiteral("same"));
        poll();
        const QUuid first = items().first().id();
        pasteboard->copyText(QStringLiteral("other"));
        poll();
        pasteboard->copyText(QStringLiteral("same"));
        poll();
        // Three copies leave two entries: the earlier "same" is removed when the new one goes on
        // top, and the new one has its own id.
        QCOMPARE(items().size(), 2);
        QCOMPARE(textOf(items().first()), QStringLiteral("same"));
        QVERIFY(items().first().id() != first);
    }

    void filesWinOverTheirNamesAsText()
    {
        // The pasteboard offers the names as text beside the files. One copy must give one entry,
        // holding the URLs.
        pasteboard->copyFiles(files(2), QStringLiteral("file0.txt\nfile1.txt"));
        poll();
        QCOMPARE(items().size(), 1);
        QCOMPARE(*items().first().kind().fileUrls(), files(2));
    }

    void aCopyOfTooManyFilesIsNotRecordedAtAll()
    {
        // One file over the limit. The text offered with it must not be recorded in place of the
        // files.
        pasteboard->copyFiles(files(ClipboardManager::maximumFiles + 1), QStringLiteral("many names"));
        poll();
        QVERIFY(items().isEmpty());
        // Exactly the limit is still accepted.
        pasteboard->copyFiles(files(ClipboardManager::maximumFiles));
        poll();
        QCOMPARE(items().first().kind().fileUrls()->size(), ClipboardManager::maximumFiles);
    }

    void blankTextIsNotRecorded()
    {
        pasteboard->copyText(QStringLiteral(" \n\t\r\n "));
        poll();
        QVERIFY(items().isEmpty());
    }

    void markedContentIsSkippedAndTheNextCopyRecorded_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::newRow("concealed") << platform::pasteboardType::concealed;
        QTest::newRow("transient") << platform::pasteboardType::transient;
        QTest::newRow("auto-generated") << platform::pasteboardType::autoGenerated;
    }

    void markedContentIsSkippedAndTheNextCopyRecorded()
    {
        QFETCH(QString, marker);
        pasteboard->copyText(QStringLiteral("hunter2"), {marker});
        poll();
        // The second poll shows that a skipped copy counts as seen and is not picked up later.
        poll();
        QVERIFY(items().isEmpty());
        pasteboard->copyText(QStringLiteral("ordinary"));
        poll();
        QCOMPARE(items().size(), 1);
        QCOMPARE(textOf(items().first()), QStringLiteral("ordinary"));
    }

    void imagesAreKeptWithAThumbnailAndTheirPngData()
    {
        const QByteArray wide = png(200, 100);
        pasteboard->copyImage(wide);
        poll();
        // PNG data is kept byte for byte, not encoded anew.
        QCOMPARE(*items().first().kind().pngData(), wide);
        // 200×100 is scaled by 0.8 to a width of 160, which gives 80 in height. The preview text
        // names this size, not the original one.
        QCOMPARE(items().first().kind().thumbnail()->size(), QSize(160, 80));
        QCOMPARE(items().first().preview(), QStringLiteral("Image 160×80"));

        pasteboard->copyImage(png(120, 80));
        poll();
        // A picture that already fits, such as 120×80, is neither shrunk nor enlarged.
        QCOMPARE(items().first().kind().thumbnail()->size(), QSize(120, 80));
    }

    void imageDataOverTenMebibytesOrUndecodableIsNotRecorded()
    {
        QByteArray padded = png(30, 20); // a decoder stops at the image's end, so padding keeps it valid
        // Fills the data up to exactly maximumPngBytes. The same picture is then refused with one
        // byte more and accepted without it, so only the length can decide.
        padded.append(ClipboardManager::maximumPngBytes - padded.size(), '\0');
        pasteboard->copyImage(padded + '\0');
        poll();
        QVERIFY(items().isEmpty());
        pasteboard->copyImage(QByteArray("not an image"));
        poll();
        QVERIFY(items().isEmpty());
        pasteboard->copyImage(padded);
        poll();
        QCOMPARE(items().size(), 1);
        QCOMPARE(items().first().kind().thumbnail()->size(), QSize(30, 20));
    }

    void textsBeyondTheLimitAreNotRecorded()
    {
        pasteboard->copyText(QString(ClipboardManager::maximumTextLength + 1, QLatin1Char('x')));
        poll();
        QVERIFY(items().isEmpty());
        // The limit is inclusive: one character more is refused, this length is kept whole.
        pasteboard->copyText(QString(ClipboardManager::maximumTextLength, QLatin1Char('y')));
        poll();
        QCOMPARE(items().size(), 1);
        QCOMPARE(textOf(items().first()).size(), ClipboardManager::maximumTextLength);
    }

    // Decoding and converting happen off the main thread: the poll only checks sizes and hands over.
    void imagesInOtherFormsAreConvertedInTheBackground_data()
    {
        // A row gives either encoded bytes with their format name or a ready image, never both.
        QTest::addColumn<platform::PasteboardImage>("offered");
        QTest::newRow("BMP bytes") << platform::PasteboardImage{encoded(picture(200, 100), "BMP"), "bmp", {}};
        QTest::newRow("an image in memory") << platform::PasteboardImage{{}, {}, picture(200, 100)};
        QTest::newRow("PNG bytes") << platform::PasteboardImage{encoded(picture(200, 100), "PNG"), "png", {}};
    }

    void imagesInOtherFormsAreConvertedInTheBackground()
    {
        QFETCH(platform::PasteboardImage, offered);
        pasteboard->copyImage(offered);
        // Advances the clock without draining, unlike poll(), to catch the moment when the image
        // is queued but not yet in the history.
        clock->advance(ClipboardManager::pollInterval);
        QVERIFY(items().isEmpty());
        QCOMPARE(clock->backgroundCount(), 1);
        clock->drainBackground();
        QCOMPARE(items().size(), 1);
        const QByteArray* png = items().first().kind().pngData();
        QVERIFY(png);
        // Whatever the form offered, the stored data is PNG at full size; only the thumbnail is
        // scaled down.
        QCOMPARE(QImage::fromData(*png, "PNG").size(), QSize(200, 100));
        QCOMPARE(QImage::fromData(*png, "PNG").pixelColor(5, 5), QColor(Qt::darkCyan));
        QCOMPARE(items().first().kind().thumbnail()->size(), QSize(160, 80));
    }

    void oversizedImagesAreRefusedBeforeAnyDecoding_data()
    {
        QTest::addColumn<platform::PasteboardImage>("offered");
        // One pixel over the limit. The other side is 1, so the picture stays small and only its
        // long side can be the reason for refusal.
        const int wide = ClipboardManager::maximumImageSide + 1;
        QTest::newRow("BMP wider than the limit") << platform::PasteboardImage{encoded(picture(wide, 1), "BMP"), "bmp", {}};
        QTest::newRow("PNG taller than the limit") << platform::PasteboardImage{encoded(picture(1, wide), "PNG"), "png", {}};
        QTest::newRow("image in memory wider than the limit") << platform::PasteboardImage{{}, {}, picture(wide, 1)};
        QTest::newRow("bytes of no image") << platform::PasteboardImage{QByteArray("not an image"), "bmp", {}};
        QByteArray huge = encoded(picture(4, 4), "BMP");
        // The picture itself is just 4×4. The padding alone equals the byte limit, so together
        // with the image's own bytes the total lies above it.
        huge.append(ClipboardManager::maximumOfferedImageBytes, '\0');
        QTest::newRow("BMP beyond the byte limit") << platform::PasteboardImage{huge, "bmp", {}};
    }

    void oversizedImagesAreRefusedBeforeAnyDecoding()
    {
        QFETCH(platform::PasteboardImage, offered);
        pasteboard->copyImage(offered);
        clock->advance(ClipboardManager::pollInterval);
        // An empty queue shows that the refusal came at the poll itself, and not from a decoder
        // that failed later.
        QCOMPARE(clock->backgroundCount(), 0);
        clock->drainBackground();
        QVERIFY(items().isEmpty());
    }

    void imagesCopiedFasterThanTheyConvertAreBounded()
    {
        for (int i = 1; i <= 5; ++i) {
            // Widths from 11 to 15 make five different images, and none of them is drained, so
            // they pile up in the background.
            pasteboard->copyImage(png(10 + i, 10));
            clock->advance(ClipboardManager::pollInterval);
        }
        // Holds only while the limit is at most five, the number of images copied above.
        QCOMPARE(clock->backgroundCount(), ClipboardManager::maximumImagesInFlight);
        clock->drainBackground();
        // Images refused while the queue was full are lost; they are not fetched again once there
        // is room.
        QCOMPARE(items().size(), ClipboardManager::maximumImagesInFlight);

        pasteboard->copyImage(png(40, 10)); // the ones in flight have landed: room again
        poll();
        QCOMPARE(items().first().kind().thumbnail()->width(), 40);
    }

    void anImageLandingAfterTheHistoryWasClearedOrStoppedIsDropped()
    {
        pasteboard->copyText(QStringLiteral("cleared"));
        poll();
        pasteboard->copyImage(png(30, 20));
        clock->advance(ClipboardManager::pollInterval);
        // Clears while the image is still queued. If it landed afterwards, content would reappear
        // in a history the user had just emptied.
        manager->setHistory({});
        clock->drainBackground();
        QVERIFY(items().isEmpty());

        pasteboard->copyImage(png(31, 20));
        clock->advance(ClipboardManager::pollInterval);
        // Stopping must discard a pending image in the same way.
        manager->stop();
        clock->drainBackground();
        QVERIFY(items().isEmpty());
    }

    void copyingBackLeavesTheHistoryAsItIsAndTaps()
    {
        pasteboard->copyText(QStringLiteral("older"));
        poll();
        pasteboard->copyImage(png(40, 40));
        poll();
        pasteboard->copyText(QStringLiteral("newer"));
        poll();
        const ClipboardHistory before = manager->history();

        // Newest first, "newer" is 0, the image 1 and "older" 2.
        manager->copy(items().at(2));
        QCOMPARE(pasteboard->content.text, std::optional<QString>(QStringLiteral("older")));
        QCOMPARE(pasteboard->content.types, QStringList{platform::pasteboardType::text});
        // Exactly one tap for one copy back.
        QCOMPARE(haptics->performed,
                 (QList<test::SimulatedHaptics::Perform>{{platform::HapticPattern::alignment, platform::HapticTiming::drawCompleted}}));
        manager->copy(items().at(1));
        QCOMPARE(pasteboard->content.png, std::optional<QByteArray>(*items().at(1).kind().pngData()));
        QVERIFY(!pasteboard->content.text); // the clipboard was emptied first
        poll();
        poll();
        // Copying back changes the pasteboard, yet the polls must not take the manager's own
        // writes for new copies: no entry is added or moved.
        QCOMPARE(manager->history(), before);
    }

    void copyingBackFilesWritesTheUrls()
    {
        pasteboard->copyFiles(files(3));
        poll();
        pasteboard->copyText(QStringLiteral("in between"));
        poll();
        manager->copy(items().at(1));
        QCOMPARE(pasteboard->content.fileUrls, files(3));
        // The one clear comes from copying back; the simulated user's copies do not count here.
        QCOMPARE(pasteboard->clears, 1);
    }

    void aChangeWhileStoppedIsRecordedAfterTheNextStart()
    {
        pasteboard->copyText(QStringLiteral("kept"));
        poll();
        manager->stop();
        QVERIFY(!manager->isRunning());
        QCOMPARE(items().size(), 1); // stopping keeps the history
        pasteboard->copyText(QStringLiteral("while stopped"));
        // Many poll intervals pass, but a stopped manager has nothing scheduled.
        clock->advance(10);
        QCOMPARE(items().size(), 1);
        QCOMPARE(clock->pendingCount(), 0);

        manager->start();
        // A second start must not add a second poll timer.
        manager->start();
        QCOMPARE(clock->pendingCount(), 1);
        poll();
        // Unlike the content present before the first start, a change made during a pause is
        // recorded, so the manager must keep the last state it saw across stop and start.
        QCOMPARE(textOf(items().first()), QStringLiteral("while stopped"));
    }

    void clearingTheHistoryFromOutsideIsPublished()
    {
        pasteboard->copyText(QStringLiteral("forget me"));
        poll();
        // Created after the poll, so that it counts only the signals from clearing.
        QSignalSpy changes(manager.get(), &ClipboardManager::historyChanged);
        manager->setHistory({});
        // Clearing an already empty history changes nothing and must not signal, hence the count
        // of 1.
        manager->setHistory({});
        QVERIFY(items().isEmpty());
        QCOMPARE(changes.count(), 1);
    }
};

QUORVEL_TEST(ClipboardManagerTest)
#include "tst_ClipboardManager.moc"
