/*
 * Checks the shelf model from drop to stored list and back at the next launch. A drop is accepted
 * at once, its files land as the clock runs, and each landing adds an item, requests a thumbnail
 * and rewrites the list under TrayModel::storeKey. The TrayModel constructor reads that list back,
 * so a test simulates a relaunch by building a second model on the same storage. init() installs
 * fresh platform services for each test, and they must be in place before a model is built.
 */
#include "foundation/UserDefaults.h"
#include "platform/Platform.h"
#include "platform/linux/PathFileBookmarks.h"
#include "platform/linux/SettingsFileStorage.h"
#include "services/TrayModel.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/SimulatedFileBookmarks.h"
#include "support/SimulatedThumbnailer.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"
#include "support/TimeBound.h"
#include "support/VirtualScheduler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

using namespace quorvel;

namespace {

// The caller owns the data and only lends it to handleDrop(), so a temporary lasts just for that
// call.
std::unique_ptr<QMimeData> drop(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// Reduces items to their URLs, since ids are created anew and thumbnails arrive later, which makes
// whole items awkward to compare with expected values.
QList<QUrl> urlsOf(const QList<TrayItem>& items)
{
    QList<QUrl> urls;
    for (const TrayItem& item : items)
        urls.append(item.url);
    return urls;
}

QImage picture(const QColor& color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

class TrayModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // These three pointers do not own: install() takes the unique_ptr and returns a plain pointer
    // to the object for inspection. They are set anew by every init().
    test::MemoryDefaultsStorage* defaults = nullptr;
    test::SimulatedThumbnailer* thumbnailer = nullptr;
    test::SimulatedWorkspace* workspace = nullptr;
    std::unique_ptr<test::VirtualScheduler> clock;

    // Creates a real file, because a stored path is restored only if its file still exists.
    QUrl file(const QString& name)
    {
        QFile created(dir->filePath(name));
        created.open(QIODevice::WriteOnly);
        created.write("contents");
        return QUrl::fromLocalFile(created.fileName());
    }

    QVariant stored() const { return defaults->values.value(TrayModel::storeKey); }
    // The form in which the path-based bookmarks are stored: one UTF-8 byte array per local path,
    // in shelf order. It does not fit tests that install SimulatedFileBookmarks.
    QVariantList storedPaths(const QList<QUrl>& urls) const
    {
        QVariantList paths;
        for (const QUrl& url : urls)
            paths.append(url.toLocalFile().toUtf8());
        return paths;
    }

    // Accepts the drop and then runs the clock until the files have landed; before that, items()
    // does not show them yet.
    void dropAndLand(TrayModel& tray, const QList<QUrl>& urls)
    {
        QVERIFY(tray.handleDrop(*drop(urls)));
        clock->runUntilIdle();
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        defaults = platform::install<platform::DefaultsStorage>(std::make_unique<test::MemoryDefaultsStorage>());
        platform::install<platform::FileBookmarks>(std::make_unique<platform::linux_backend::PathFileBookmarks>());
        thumbnailer = platform::install<platform::Thumbnailer>(std::make_unique<test::SimulatedThumbnailer>());
        workspace = platform::install<platform::Workspace>(std::make_unique<test::SimulatedWorkspace>());
        clock = std::make_unique<test::VirtualScheduler>();
    }

    void cleanup()
    {
        // Done here because the assignment in init() constructs the new scheduler before it
        // releases the old one, so two would otherwise exist together for a moment.
        clock.reset();
        dir.reset();
    }

    void aFileIsParkedOnceHoweverOftenItIsDropped()
    {
        TrayModel tray;
        const QUrl a = file("a.txt"), b = file("b.txt");
        // Covers a duplicate inside one drop, the next line one across drops, and the mix of a
        // known and a new file follows. The known file keeps its place, and no second thumbnail is
        // requested for it.
        dropAndLand(tray, {a, a});
        dropAndLand(tray, {a});
        QCOMPARE(urlsOf(tray.items()), QList<QUrl>{a});
        dropAndLand(tray, {a, b});
        QCOMPARE(urlsOf(tray.items()), (QList<QUrl>{a, b}));
        QCOMPARE(thumbnailer->requested, (QList<QUrl>{a, b}));
    }

    void aDropAnswersAtOnceAndEachFileLandsAndIsStoredByItself()
    {
        TrayModel tray;
        const QList<QUrl> three{file("1.txt"), file("2.txt"), file("3.txt")};
        QVERIFY(tray.handleDrop(*drop(three)));
        QVERIFY(tray.items().isEmpty()); // the files arrive later
        // Attached after the drop but before the clock runs, so it counts only the landings.
        QSignalSpy changes(&tray, &TrayModel::itemsChanged);
        clock->runUntilIdle();
        QCOMPARE(urlsOf(tray.items()), three);
        QCOMPARE(changes.count(), 3);
        // One write per landed file: the list holds the same key three times.
        QCOMPARE(defaults->writes, QStringList(3, TrayModel::storeKey));
        QCOMPARE(stored(), QVariant(storedPaths(three)));
    }

    void aDropWithoutLocalFilesIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("web link") << "link";
    }

    void aDropWithoutLocalFilesIsRefused()
    {
        QFETCH(QString, kind);
        TrayModel tray;
        QMimeData data;
        // The text looks like a path but carries no URL, and the link is a URL that is not a local
        // file; neither may reach the shelf or the store.
        if (kind == "text")
            data.setText(QStringLiteral("/home/ada/a.txt"));
        else
            data.setUrls({QUrl(QStringLiteral("https://example.org/a.txt"))});
        QVERIFY(!tray.handleDrop(data));
        clock->runUntilIdle();
        QVERIFY(tray.items().isEmpty());
        QVERIFY(defaults->writes.isEmpty());
    }

    void thumbnailsArriveLaterAndAFailedOneBecomesTheIcon()
    {
        TrayModel tray;
        const QUrl photo = file("photo.png"), notes = file("notes.txt");
        dropAndLand(tray, {photo, notes});
        // The shelf asks for 80 by 80 logical units at scale 2.
        QCOMPARE(thumbnailer->pending.first().size, QSizeF(80, 80));
        QCOMPARE(thumbnailer->pending.first().scale, 2.0);
        QVERIFY(!tray.items().at(0).thumbnail);

        QPixmap icon(32, 32);
        icon.fill(Qt::green);
        // Set after the files have landed, so the icon must be fetched when the thumbnail fails
        // and not beforehand.
        workspace->fileIcon = QIcon(icon);
        // Answered in the opposite order to the requests, so each result has to find its item by
        // itself and not by position.
        QVERIFY(thumbnailer->respond(notes, std::nullopt));
        QVERIFY(thumbnailer->respond(photo, picture(Qt::red)));
        QCOMPARE(tray.items().at(0).thumbnail->pixel(0, 0), QColor(Qt::red).rgb());
        QVERIFY(tray.items().at(1).thumbnail);
        QCOMPARE(tray.items().at(1).thumbnail->pixel(0, 0), QColor(Qt::green).rgb());
        // The icon is looked up only for the file that failed, once, and by local path.
        QCOMPARE(workspace->fileIconRequests, QStringList{notes.toLocalFile()});
    }

    void aLateThumbnailForARemovedFileIsDropped()
    {
        TrayModel tray;
        const QUrl a = file("a.txt"), b = file("b.txt");
        dropAndLand(tray, {a, b});
        tray.remove(tray.items().first());
        QCOMPARE(stored(), QVariant(storedPaths({b})));
        // Copied after the removal, so the comparison shows that the late answer neither brings
        // the file back nor touches the item that remains.
        const QList<TrayItem> before = tray.items();
        QVERIFY(thumbnailer->respond(a, picture(Qt::red)));
        QCOMPARE(tray.items(), before);

        tray.clear();
        // The request for b was still open when the shelf was cleared; its answer must not fill
        // the shelf again.
        QVERIFY(thumbnailer->respond(b, picture(Qt::red)));
        QVERIFY(tray.items().isEmpty());
    }

    void removingTakesOnlyThatItemAndAlwaysStores()
    {
        TrayModel tray;
        const QList<QUrl> urls{file("a.txt"), file("b.txt"), file("c.txt")};
        dropAndLand(tray, urls);
        tray.remove(tray.items().at(1));
        QCOMPARE(urlsOf(tray.items()), (QList<QUrl>{urls.at(0), urls.at(2)}));
        // An item with a fresh id and the URL already removed matches nothing on the shelf.
        const TrayItem gone{QUuid::createUuid(), urls.at(1), std::nullopt};
        // Cleared so that the write counted below can only come from removing the unknown item:
        // the list is stored even though it did not change.
        defaults->writes.clear();
        tray.remove(gone);
        QCOMPARE(urlsOf(tray.items()), (QList<QUrl>{urls.at(0), urls.at(2)}));
        QCOMPARE(defaults->writes, QStringList{TrayModel::storeKey});
    }

    void clearingAnEmptyShelfStillStoresAnEmptyList()
    {
        TrayModel tray;
        tray.clear();
        // An empty list is a real stored value and differs from the invalid QVariant that a
        // missing key gives.
        QCOMPARE(stored(), QVariant(QVariantList()));
    }

    void theNextLaunchRestoresTheFilesThatStillExist()
    {
        const QList<QUrl> urls{file("a.txt"), file("b.txt"), file("c.txt")};
        // Kept to show that ids last only for one launch: a restored item gets a new one.
        QList<QUuid> oldIds;
        {
            TrayModel tray;
            dropAndLand(tray, urls);
            for (const TrayItem& item : tray.items())
                oldIds.append(item.id);
        }
        // Deleted between the two launches, so the middle entry can no longer be restored.
        QFile::remove(urls.at(1).toLocalFile());
        thumbnailer->requested.clear();

        TrayModel relaunched;
        // Checked without running the clock: restoring happens in the constructor, unlike a drop.
        QCOMPARE(urlsOf(relaunched.items()), (QList<QUrl>{urls.at(0), urls.at(2)}));
        QVERIFY(!oldIds.contains(relaunched.items().at(0).id));
        QCOMPARE(thumbnailer->requested, (QList<QUrl>{urls.at(0), urls.at(2)}));
        // Restoring some but not all files rewrites the list without the missing one.
        QCOMPARE(stored(), QVariant(storedPaths({urls.at(0), urls.at(2)})));
    }

    void whenNoStoredFileSurvivesTheStoreIsLeftAlone()
    {
        const QVariantList old = storedPaths({QUrl::fromLocalFile(dir->filePath("gone1")), QUrl::fromLocalFile(dir->filePath("gone2"))});
        defaults->values.insert(TrayModel::storeKey, old);
        TrayModel tray;
        QVERIFY(tray.items().isEmpty());
        // When nothing can be restored there is no write, so the old entries stay and can return
        // if, say, their drive is mounted again later.
        QVERIFY(defaults->writes.isEmpty());
        QCOMPARE(stored(), QVariant(old));
    }

    void aStoredValueOfAnotherTypeIsIgnored_data()
    {
        // Covers a wrong outer type, a list with one entry of the wrong type, and byte entries
        // that name no file.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("/home/ada/a.txt"));
        QTest::newRow("one data value, not a list") << QVariant(QByteArray("/home/ada/a.txt"));
        QTest::newRow("a list with a text in it") << QVariant(QVariantList{QByteArray("/x"), QStringLiteral("/y")});
        QTest::newRow("bytes that are no bookmark") << QVariant(QVariantList{QByteArray("\xff\xfe", 2), QByteArray()});
    }

    void aStoredValueOfAnotherTypeIsIgnored()
    {
        QFETCH(QVariant, value);
        defaults->values.insert(TrayModel::storeKey, value);
        TrayModel tray;
        QVERIFY(tray.items().isEmpty());
        // A value the model cannot use is left in the store and not overwritten by an empty list.
        QVERIFY(defaults->writes.isEmpty());
    }

    void aFileThatCannotBeBookmarkedStaysButIsNotStored()
    {
        auto* bookmarks = platform::install<platform::FileBookmarks>(std::make_unique<test::SimulatedFileBookmarks>());
        const QUrl kept = file("kept.txt"), unstorable = file("unstorable.txt");
        // Marked before the drop, since the bookmark is made when the file lands and the list is
        // stored.
        bookmarks->unbookmarkable.insert(unstorable);
        TrayModel tray;
        dropAndLand(tray, {unstorable, kept});
        QCOMPARE(urlsOf(tray.items()), (QList<QUrl>{unstorable, kept}));
        // The simulated bookmark is a prefix followed by the encoded URL. Only the kept file has
        // one, although both are on the shelf.
        QCOMPARE(stored(), QVariant(QVariantList{test::SimulatedFileBookmarks::prefix() + kept.toEncoded()}));
    }

    // A shelf of thousands: parking, thumbnailing and removing stay linear (20 000 stored bookmarks
    // once took 6.2 s to restore).
    void thousandsOfFilesAreParkedThumbnailedAndRemovedQuickly()
    {
        // The URLs below name files that are never created, so the test measures the model and not
        // the disk.
        platform::install<platform::FileBookmarks>(std::make_unique<test::SimulatedFileBookmarks>());
        QList<QUrl> urls;
        for (int i = 0; i < 20000; ++i)
            urls.append(QUrl::fromLocalFile(dir->filePath(QStringLiteral("file%1.txt").arg(i))));
        TrayModel tray;
        QElapsedTimer elapsed;
        elapsed.start();
        // add() puts files on the shelf directly, without the delay of a drop, so the clock is not
        // run here.
        tray.add(urls);
        tray.add(urls); // all parked already
        const QImage thumbnail = picture(Qt::red);
        // Takes the list out before calling back, so the loop walks its own copy even if a
        // callback changes the pending requests.
        for (const auto& pending : std::exchange(thumbnailer->pending, {}))
            pending.done(thumbnail);
        tray.remove(tray.items().at(10));
        QVERIFY2(elapsed.elapsed() < test::complexityBoundMs(1000), qPrintable(QStringLiteral("%1 ms").arg(elapsed.elapsed())));
        QCOMPARE(tray.items().size(), 19999);
        // With file10 gone, the items behind it move up by one: index 10 now holds file11, and the
        // last index is 19998.
        QCOMPARE(tray.items().at(10).url, urls.at(11));
        QVERIFY(tray.items().at(19998).thumbnail);
        QCOMPARE(tray.items().at(19998).url, urls.last());
        QCOMPARE(stored().toList().size(), 19999);
    }

    // A launch restores only the first stored entries; the others stay stored, in order, behind them.
    void aHugeStoredShelfIsRestoredInPartAndKeptWhole()
    {
        QVariantList entries;
        QList<QUrl> restorable;
        // Only even-numbered files within the restored range are created, so that range mixes
        // existing and missing files; an entry is stored for all 20000.
        for (int i = 0; i < 20000; ++i) {
            const QString name = QStringLiteral("file%1.txt").arg(i);
            if (i < TrayModel::maxRestoredEntries && i % 2 == 0)
                restorable.append(file(name));
            entries.append(dir->filePath(name).toUtf8());
        }
        defaults->values.insert(TrayModel::storeKey, entries);
        QElapsedTimer elapsed;
        // Started after the files and entries are prepared, so only the constructor is timed.
        elapsed.start();
        TrayModel tray;
        QVERIFY2(elapsed.elapsed() < test::complexityBoundMs(1000), qPrintable(QStringLiteral("%1 ms").arg(elapsed.elapsed())));
        QCOMPARE(urlsOf(tray.items()), restorable);

        // The missing files among the restored entries are dropped; every later entry is kept.
        const QVariantList kept = storedPaths(restorable) + entries.mid(TrayModel::maxRestoredEntries);
        // Within the restored range file0 stays and file1 is dropped. Entries from index
        // maxRestoredEntries on are copied unchecked, although their files do not exist.
        QCOMPARE(stored(), QVariant(kept));
        const QUrl dropped = file("dropped.txt");
        tray.add({dropped});
        // A new file goes behind the restored ones but ahead of the entries not yet restored, so
        // the stored order puts what is on the shelf first.
        QCOMPARE(stored(), QVariant(storedPaths(restorable + QList<QUrl>{dropped}) + entries.mid(TrayModel::maxRestoredEntries)));

        tray.clear();
        // Clearing also discards the entries that were stored but never shown.
        QCOMPARE(stored(), QVariant(QVariantList()));
    }

    // The shelf as written to the real settings file, read back by a later launch.
    void theShelfSurvivesTheSettingsFile()
    {
        const QString settingsFile = dir->filePath("Quorvel.conf");
        // A space and non-ASCII letters show that the paths survive the encoding of the settings
        // file.
        const QList<QUrl> urls{file("one file.txt"), file("ünïcode.txt")};
        // Replaces the memory storage, so from here on the test looks at shelf items and not at
        // `defaults`.
        platform::install<platform::DefaultsStorage>(std::make_unique<platform::linux_backend::SettingsFileStorage>(settingsFile));
        {
            TrayModel tray;
            dropAndLand(tray, {urls.first()});
        }
        // A new storage object on the same path has to read the file, so nothing can be carried
        // over in the memory of the first one.
        platform::install<platform::DefaultsStorage>(std::make_unique<platform::linux_backend::SettingsFileStorage>(settingsFile));
        {
            TrayModel tray;
            QCOMPARE(urlsOf(tray.items()), QList<QUrl>{urls.first()});
            // Added to a restored shelf, so the next launch must find the old file first and the
            // new one behind it.
            dropAndLand(tray, {urls.last()});
        }
        platform::install<platform::DefaultsStorage>(std::make_unique<platform::linux_backend::SettingsFileStorage>(settingsFile));
        {
            TrayModel tray;
            QCOMPARE(urlsOf(tray.items()), urls);
            tray.clear();
        }
        platform::install<platform::DefaultsStorage>(std::make_unique<platform::linux_backend::SettingsFileStorage>(settingsFile));
        // Shows that clearing reached the file too: after another reload the shelf is still empty.
        TrayModel emptied;
        QVERIFY(emptied.items().isEmpty());
    }
};

QUORVEL_TEST(TrayModelTest)
#include "tst_TrayModel.moc"
