/*
 * Runs the file-backed preferences storage on real files in a temporary folder and checks what it
 * logs and what stays on disk when saving fails. One test makes writes fail with a process-wide
 * size limit, another by putting a plain file where the folder should be. init() installs a new
 * capturing log for each test, so a repeated failure shows up as an extra line.
 */
#include "platform/Platform.h"
#include "platform/linux/SettingsFileStorage.h"
#include "support/CapturingLog.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

using namespace quorvel;
using platform::linux_backend::SettingsFileStorage;

namespace {

// A file that cannot be opened reads the same as an empty one, so a caller that needs the file to
// exist has to check for some content first, as is done with `before`.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files this process writes may not grow past `bytes` while it lives (a full disk, as the process
// sees it; root is bound by it too, unlike by a read-only folder).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. With the signal ignored, the oversized write just
        // returns an error that the storage can handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler does. In the other order a write in between
    // could still end the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

} // namespace

class SettingsFileStorageTest : public QObject {
    Q_OBJECT
    test::CapturingLog* log = nullptr;

    QString failureLine(const QString& path) const
    {
        return QStringLiteral("Quorvel: could not save the preferences to %1: the file could not be written.").arg(path);
    }

private Q_SLOTS:
    void init() { log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>()); }

    void aWriteThatDoesNotFitIsLoggedOnceAndTheFileStaysAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quorvel.ini");
        SettingsFileStorage storage(path);
        storage.setValue("lastSeenVersion", "0.8.0");
        const QByteArray before = contents(path);
        QVERIFY(before.contains("lastSeenVersion=0.8.0"));
        QVERIFY(log->lines.isEmpty());
        {
            // The limit is 16 bytes above the present file size, far too little for the 4096
            // characters below. The three calls must leave a single log line between them. The
            // braces lift the limit before the checks, since it would also bind a log file written
            // by the test run.
            FileSizeLimit full(rlim_t(before.size() + 16));
            storage.setValue("lastSeenVersion", "0.9.0");
            storage.setValue("shelfBookmarks", QString(4096, QLatin1Char('x')));
            storage.setValue("hasSeenWelcome", true);
        }
        QCOMPARE(log->lines, QStringList{failureLine(path)});
        QCOMPARE(contents(path), before);
        // Nothing is lost for this run: the values are still there to read.
        QCOMPARE(storage.value("lastSeenVersion").toString(), QStringLiteral("0.9.0"));
    }

    void aFolderThatCannotBeMadeIsAFailedWrite()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("Quorvel"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath("Quorvel/Quorvel.ini"); // its folder is a plain file
        SettingsFileStorage storage(path);
        storage.setValue("lastSeenVersion", "0.9.0");
        // A second failure on the same storage, this time through remove(); it must not add
        // another line.
        storage.remove("lastSeenVersion");
        QCOMPARE(log->lines, QStringList{failureLine(path)});
    }

    void successfulWritesLogNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quorvel.ini");
        SettingsFileStorage storage(path);
        storage.setValue("hasSeenWelcome", true);
        storage.remove("hasSeenWelcome");
        QVERIFY(log->lines.isEmpty());
        // Removing a key has to reach the file as well as the values held in memory.
        QVERIFY(!contents(path).contains("hasSeenWelcome"));
    }
};

QUORVEL_TEST(SettingsFileStorageTest)
#include "tst_SettingsFileStorage.moc"
