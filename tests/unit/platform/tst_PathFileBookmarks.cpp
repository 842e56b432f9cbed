/*
 * Tests bookmarks that store the location of a file as bytes and turn it back into a URL.
 * bookmark() gives bytes for a local file or folder that exists, and resolve() returns the same
 * URL as long as the target is still there. The remaining tests feed bad input to either call and
 * expect an empty optional instead of a wrong file.
 */
#include "platform/linux/PathFileBookmarks.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

class PathFileBookmarksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void existingFilesAndFoldersRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("plain file") << QStringLiteral("report.pdf") << false;
        // Spaces and accents can be percent-encoded in a URL, so a path changed on the way to
        // bytes or back would show here.
        QTest::newRow("spaces and accents") << QStringLiteral("Résumé final (2).txt") << false;
        QTest::newRow("folder") << QStringLiteral("Projects") << true;
    }

    void existingFilesAndFoldersRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(folder ? QDir().mkdir(path) : QFile(path).open(QIODevice::WriteOnly));
        platform::linux_backend::PathFileBookmarks bookmarks;
        const auto stored = bookmarks.bookmark(QUrl::fromLocalFile(path));
        QVERIFY(stored);
        // Comparing optionals makes an empty result fail the comparison, where dereferencing it
        // would be undefined.
        QCOMPARE(bookmarks.resolve(*stored), std::optional<QUrl>(QUrl::fromLocalFile(path)));
    }

    void aFileGoneSinceResolvesToNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("draft.txt"));
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        platform::linux_backend::PathFileBookmarks bookmarks;
        const auto stored = bookmarks.bookmark(QUrl::fromLocalFile(path));
        QVERIFY(stored);
        QVERIFY(QFile::remove(path));
        QVERIFY(!bookmarks.resolve(*stored));
    }

    void noBookmarkForWhatIsNoExistingLocalFile_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("missing file") << QUrl::fromLocalFile(QStringLiteral("/nonexistent/quorvel/file"));
        QTest::newRow("web address") << QUrl(QStringLiteral("https://example.org/file.txt"));
        QTest::newRow("empty") << QUrl();
    }

    void noBookmarkForWhatIsNoExistingLocalFile()
    {
        QFETCH(QUrl, url);
        QVERIFY(!platform::linux_backend::PathFileBookmarks().bookmark(url));
    }

    void bytesThatAreNoBookmarkResolveToNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // "." exists in whatever folder the test runs, so existence is not enough: the path has to
        // be absolute.
        QTest::newRow("relative path of an existing folder") << QByteArray(".");
        // The length 5 keeps the NUL in the array; without it the constructor would stop there and
        // pass a plain "/tmp". A C file call given these bytes would also stop there and find the
        // folder.
        QTest::newRow("existing folder cut short by a NUL") << QByteArray("/tmp\0", 5);
    }

    void bytesThatAreNoBookmarkResolveToNothing()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!platform::linux_backend::PathFileBookmarks().resolve(bytes));
    }

    void bytesThatAreNotUtf8NeverResolveToAnotherFile()
    {
        // A lenient decoder would turn the stray byte into U+FFFD and find this file.
        QTemporaryDir dir;
        QVERIFY(QFile(dir.filePath(QString(QChar::ReplacementCharacter))).open(QIODevice::WriteOnly));
        // The byte 0xFF never occurs in valid UTF-8, so these bytes do not spell the name of the
        // file above.
        const QByteArray bytes = QFile::encodeName(dir.path()) + "/\xff";
        QVERIFY(!platform::linux_backend::PathFileBookmarks().resolve(bytes));
    }
};

QUORVEL_TEST(PathFileBookmarksTest)
#include "tst_PathFileBookmarks.moc"
