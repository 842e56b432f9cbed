/*
 * Runs SysfsDisplayBrightness against a temporary folder of backlight files and a private D-Bus
 * daemon. Levels are read from the files, while writes cross the bus to a fake session object,
 * which records each call and then writes the file or refuses. BrightnessMonitor polls on a
 * virtual clock, but D-Bus replies arrive in real time and are awaited with QTRY_COMPARE. The
 * daemon, the service thread and the session object serve the whole run, so a test that expects
 * calls must first pass its tree to setTree.
 */
#include "platform/linux/SysfsDisplayBrightness.h"
#include "services/BrightnessMonitor.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace quorvel;
using platform::linux_backend::SysfsDisplayBrightness;

namespace {

// The values are text rather than numbers so that a row can also hold contents that do not parse,
// such as a maximum of "lots".
struct Backlight {
    QString name;
    QString type;
    QString brightness;
    QString maximum;
};

// Truncating matters when a shorter text replaces a longer one: "800" over "garbage" must leave
// none of the old letters behind. The added newline is what sysfs attributes end with too.
void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toLatin1() + "\n");
}

// A /sys/class/backlight of the test's making.
class BacklightTree {
public:
    explicit BacklightTree(const QList<Backlight>& backlights)
    {
        for (const Backlight& b : backlights) {
            QDir(dir_.path()).mkpath(b.name);
            writeFile(file(b.name, "type"), b.type);
            writeFile(file(b.name, "brightness"), b.brightness);
            writeFile(file(b.name, "max_brightness"), b.maximum);
        }
    }
    QString root() const { return dir_.path(); }
    QString file(const QString& backlight, const QString& name) const { return dir_.filePath(backlight + "/" + name); }

private:
    // Deletes the folder along with the tree, so a tree has to outlive the display that reads it;
    // the tests declare it first.
    QTemporaryDir dir_;
};

} // namespace

// Lets the list be a QTest column and be read back by QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(QList<Backlight>)

// logind's session object on the private bus: SetBrightness writes the backlight file, as logind does
// for the session's user, or refuses. Answers on its own thread.
class FakeLogindSession : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")

public:
    struct Call {
        QString subsystem;
        QString name;
        uint value;
        bool operator==(const Call&) const = default;
    };

    // The tree is borrowed, so it must be alive whenever a call arrives. Emptying the record here
    // lets a test count its own calls from zero.
    void setTree(const BacklightTree* tree, bool refusing)
    {
        QMutexLocker lock(&mutex_);
        tree_ = tree;
        refusing_ = refusing;
        calls_.clear();
    }
    QList<Call> calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

public Q_SLOTS:
    void SetBrightness(const QString& subsystem, const QString& name, uint value)
    {
        // The lock is held until the file is written, so a test that sees the call through calls()
        // also finds the new value in the file.
        QMutexLocker lock(&mutex_);
        calls_.append({subsystem, name, value});
        if (refusing_) {
            // The error reply replaces the normal one. The call was recorded above, so refused
            // calls can be counted as well.
            sendErrorReply(QDBusError::AccessDenied, "not the active session");
            return;
        }
        if (tree_)
            writeFile(tree_->file(name, "brightness"), QString::number(value));
    }

private:
    mutable QMutex mutex_;
    const BacklightTree* tree_ = nullptr;
    bool refusing_ = false;
    QList<Call> calls_;
};

class SysfsDisplayBrightnessTest : public QObject {
    Q_OBJECT

    qint64 busPid = 0;
    QThread serviceThread;
    FakeLogindSession* logind = nullptr;

    // Looks up the connection that initTestCase opened under this name; it opens none itself.
    static QDBusConnection clientBus() { return QDBusConnection(QStringLiteral("brightness-client")); }

    // Gives -1, which no real level can be, when the read reports an error. The library is
    // dereferenced unchecked, so the display must have a backlight.
    static float level(SysfsDisplayBrightness& display)
    {
        float value = -1;
        return display.openBacklightLibrary()->getBrightness(display.mainDisplayID(), value) == 0 ? value : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QProcess daemon;
        // With --fork the started process ends once the daemon is running, so waitForFinished
        // returns while the daemon lives on. Its address and then its pid are printed to standard
        // output, hence the two lines expected below.
        daemon.start("dbus-daemon", {"--session", "--fork", "--print-address=1", "--print-pid=1"});
        QVERIFY2(daemon.waitForFinished(10000), "dbus-daemon did not start");
        const QStringList lines = QString::fromLocal8Bit(daemon.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        busPid = lines[1].trimmed().toLongLong();
        // Service and client get separate connections, so that the calls really pass through the
        // daemon.
        QDBusConnection service = QDBusConnection::connectToBus(lines[0].trimmed(), "brightness-service");
        QVERIFY(service.isConnected());
        QVERIFY(QDBusConnection::connectToBus(lines[0].trimmed(), "brightness-client").isConnected());
        logind = new FakeLogindSession;
        logind->moveToThread(&serviceThread);
        serviceThread.start();
        // The object is registered before the name, so whoever finds the service finds the object
        // too.
        QVERIFY(service.registerObject(SysfsDisplayBrightness::sessionPath, logind, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(SysfsDisplayBrightness::logindService));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus("brightness-service");
        QDBusConnection::disconnectFromBus("brightness-client");
        // The thread must have ended before the session object living on it is deleted.
        serviceThread.quit();
        serviceThread.wait();
        delete logind;
        // The pid is still 0 if the daemon never started, and kill with pid 0 would signal the
        // test's whole process group.
        if (busPid > 0)
            ::kill(pid_t(busPid), SIGTERM);
    }

    void theBacklightIsChosenAndRead_data()
    {
        QTest::addColumn<QList<Backlight>>("backlights");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<float>("level");
        QTest::newRow("one raw backlight")
            << QList<Backlight>{{"intel_backlight", "raw", "300", "1000"}} << "intel_backlight" << 0.3f;
        QTest::newRow("firmware before raw")
            << QList<Backlight>{{"acpi_video0", "firmware", "5", "10"}, {"intel_backlight", "raw", "300", "1000"}} << "acpi_video0" << 0.5f;
        // The names are chosen so that alphabetical order would pick the raw one; only the type
        // can decide for z_platform.
        QTest::newRow("platform before raw, whatever the names")
            << QList<Backlight>{{"a_raw", "raw", "1", "10"}, {"z_platform", "platform", "10", "10"}} << "z_platform" << 1.0f;
        // Firmware would win by type, but a maximum of 0 gives no level, so the raw one is read:
        // 250 / 1000 = 0.25.
        QTest::newRow("one without a maximum is skipped")
            << QList<Backlight>{{"acpi_video0", "firmware", "5", "0"}, {"intel_backlight", "raw", "250", "1000"}} << "intel_backlight" << 0.25f;
        QTest::newRow("above the maximum reads as full")
            << QList<Backlight>{{"panel", "raw", "1200", "1000"}} << "panel" << 1.0f;
    }

    void theBacklightIsChosenAndRead()
    {
        QFETCH(QList<Backlight>, backlights);
        QFETCH(QString, chosen);
        QFETCH(float, level);
        const BacklightTree tree(backlights);
        SysfsDisplayBrightness display(tree.root(), clientBus());
        QCOMPARE(display.backlight(), chosen);
        QVERIFY(!display.openUserBrightnessLibrary());
        // The class name is needed because the fetched local variable hides the function level.
        QCOMPARE(SysfsDisplayBrightnessTest::level(display), level);
    }

    void withoutABacklightThereIsNothingToReadOrPoll_data()
    {
        QTest::addColumn<QList<Backlight>>("backlights");
        QTest::newRow("no folder entries") << QList<Backlight>{};
        QTest::newRow("only a broken maximum") << QList<Backlight>{{"panel", "raw", "5", "lots"}};
    }

    void withoutABacklightThereIsNothingToReadOrPoll()
    {
        QFETCH(QList<Backlight>, backlights);
        test::VirtualScheduler clock;
        const BacklightTree tree(backlights);
        SysfsDisplayBrightness display(tree.root(), clientBus());
        QVERIFY(!display.hasBacklight());
        QVERIFY(!display.openBacklightLibrary());

        BrightnessMonitor monitor(display);
        QVERIFY(!monitor.isAvailable());
        monitor.start();
        // Starting a monitor without a backlight must not leave a poll scheduled.
        QCOMPARE(clock.pendingCount(), 0);
    }

    void anUnreadableLevelIsSkippedByThePoll()
    {
        test::VirtualScheduler clock;
        const BacklightTree tree({{"panel", "raw", "500", "1000"}});
        SysfsDisplayBrightness display(tree.root(), clientBus());
        BrightnessMonitor monitor(display);
        QList<float> reported;
        monitor.onChange = [&](float value) { reported << value; };
        monitor.start();

        writeFile(tree.file("panel", "brightness"), "garbage");
        clock.advance(0.2);
        QCOMPARE(SysfsDisplayBrightnessTest::level(display), -1.0f);
        writeFile(tree.file("panel", "brightness"), "800");
        clock.advance(0.2);

        // The poll that met "garbage" added nothing, neither -1 nor a repeat of 0.5.
        QCOMPARE(reported, QList<float>{0.8f});
        monitor.stop();
    }

    void aStepIsWrittenThroughLogindAndNotReportedBack()
    {
        test::VirtualScheduler clock;
        const BacklightTree tree({{"intel_backlight", "raw", "500", "1000"}});
        logind->setTree(&tree, false);
        SysfsDisplayBrightness display(tree.root(), clientBus());
        BrightnessMonitor monitor(display);
        QList<float> reported;
        monitor.onChange = [&](float value) { reported << value; };
        monitor.start();

        const BrightnessMonitor::Step step = monitor.step(1.0f / 16);

        QCOMPARE(step.before, 0.5f);
        // 0.5 + 1/16 = 0.5625, which a float holds exactly.
        QCOMPARE(step.after, 0.5625f);
        // Until logind answers, the level sent is the level read.
        QCOMPARE(SysfsDisplayBrightnessTest::level(display), 0.5625f);
        // 0.5625 of 1000 is 562.5, sent as the whole number 563.
        QTRY_COMPARE(logind->calls(), (QList<FakeLogindSession::Call>{{"backlight", "intel_backlight", 563}}));
        // Once the reply is in, the file counts again: 563 / 1000 = 0.563.
        QTRY_COMPARE(SysfsDisplayBrightnessTest::level(display), 0.563f);
        clock.advance(1);
        // Rounding moved the level from 0.5625 to 0.563, and the polls must not take that for a
        // change made elsewhere.
        QVERIFY(reported.isEmpty());
        monitor.stop();
    }

    void aRefusedStepShowsTheTrueLevelAgain()
    {
        test::VirtualScheduler clock;
        const BacklightTree tree({{"intel_backlight", "raw", "500", "1000"}});
        logind->setTree(&tree, true);
        SysfsDisplayBrightness display(tree.root(), clientBus());
        BrightnessMonitor monitor(display);
        QList<float> reported;
        monitor.onChange = [&](float value) { reported << value; };
        monitor.start();

        monitor.step(-1.0f / 16);
        QTRY_COMPARE(logind->calls().size(), 1);
        QTRY_COMPARE(SysfsDisplayBrightnessTest::level(display), 0.5f);
        clock.advance(0.2);

        // The step had announced 0.4375, so the return to 0.5 is a change that listeners need to
        // hear about.
        QCOMPARE(reported, QList<float>{0.5f});
        monitor.stop();
    }

    void withoutABusAStepFails()
    {
        const BacklightTree tree({{"panel", "raw", "500", "1000"}});
        SysfsDisplayBrightness display(tree.root(), QDBusConnection(QStringLiteral("no-such-connection")));
        QCOMPARE(display.openBacklightLibrary()->setBrightness(display.mainDisplayID(), 0.7f), SysfsDisplayBrightness::noBus);
        // A write that fails at once must not leave 0.7 behind as the level read.
        QCOMPARE(SysfsDisplayBrightnessTest::level(display), 0.5f);
    }

    void aBusGivenLaterCarriesTheWrites()
    {
        const BacklightTree tree({{"panel", "raw", "500", "1000"}});
        logind->setTree(&tree, false);
        SysfsDisplayBrightness display(tree.root());
        QCOMPARE(display.openBacklightLibrary()->setBrightness(display.mainDisplayID(), 0.7f), SysfsDisplayBrightness::noBus);

        display.useBus(clientBus());
        QCOMPARE(display.openBacklightLibrary()->setBrightness(display.mainDisplayID(), 0.7f), 0);
        // Exactly one call: the attempt made without a bus is not kept and sent later.
        QTRY_COMPARE(logind->calls(), (QList<FakeLogindSession::Call>{{"backlight", "panel", 700}}));
    }
};

QUORVEL_TEST(SysfsDisplayBrightnessTest)
#include "tst_SysfsDisplayBrightness.moc"
