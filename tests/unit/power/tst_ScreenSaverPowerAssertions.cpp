/*
 * Tests ScreenSaverPowerAssertions over a real D-Bus daemon started just for this class, with a
 * fake screen saver at the other end. The backend sends Inhibit on the client connection, the fake
 * answers on the service connection from its own thread with a cookie, and releasing an assertion
 * sends UnInhibit with that cookie. The bus, thread and fake last for the whole class, while the
 * service name is published and withdrawn around each test. The fake's records therefore keep
 * growing, and tests compare them with a size taken beforehand.
 */
#include "platform/Platform.h"
#include "platform/linux/ScreenSaverPowerAssertions.h"
#include "services/CaffeineController.h"
#include "support/CapturingLog.h"
#include "support/TestRegistry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/types.h>

using namespace quorvel;
using platform::linux_backend::ScreenSaverPowerAssertions;

namespace {

// One recorded Inhibit call. The defaulted equality lets QCOMPARE check whole lists of them.
struct Inhibition {
    QString application;
    QString reason;
    bool operator==(const Inhibition&) const = default;
};

} // namespace

// A screen saver on the private bus, answering on its own thread while the backend waits for it.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Returns a copy made under the lock, since the service thread may append while the test
    // thread reads.
    QList<Inhibition> inhibitions() const
    {
        QMutexLocker lock(&mutex_);
        return inhibitions_;
    }
    QList<uint> uninhibited() const
    {
        QMutexLocker lock(&mutex_);
        return uninhibited_;
    }
    void setRefusing(bool refusing)
    {
        QMutexLocker lock(&mutex_);
        refusing_ = refusing;
    }
    // Holding: Inhibit calls wait for `answerHeld()` instead of being answered at once.
    void setHolding(bool holding)
    {
        QMutexLocker lock(&mutex_);
        holding_ = holding;
    }
    // Called from the test thread. Each kept call gets its own cookie, and the list is cleared so
    // that a second call cannot answer the same message twice.
    void answerHeld()
    {
        QMutexLocker lock(&mutex_);
        for (const QDBusMessage& call : std::as_const(held_))
            QDBusConnection(QStringLiteral("screensaver-service")).send(call.createReply(nextCookie_ += 7));
        held_.clear();
    }

public Q_SLOTS:
    // The call is recorded before the outcome is chosen, so refused and held calls show up in
    // inhibitions() as well. Refusing takes precedence over holding.
    uint Inhibit(const QString& application, const QString& reason)
    {
        QMutexLocker lock(&mutex_);
        inhibitions_.append({application, reason});
        if (refusing_) {
            // Sending the error is the reply; Qt then ignores the 0 returned below.
            sendErrorReply(QDBusError::AccessDenied, "inhibiting is not allowed here");
            return 0;
        }
        if (holding_) {
            // Without this, Qt would send the returned 0 as the cookie. The stored message keeps
            // the sender and serial number that answerHeld() needs to address its reply.
            setDelayedReply(true);
            held_.append(message());
            return 0;
        }
        // Starting from 1000, the first cookie is 1007 and the next 1014. Steps of 7 keep cookies
        // distinguishable from assertion ids that merely count up.
        return nextCookie_ += 7;
    }
    void UnInhibit(uint cookie)
    {
        QMutexLocker lock(&mutex_);
        uninhibited_.append(cookie);
    }
    // Gives roundTrip() a harmless method to call; the answer itself is not used.
    bool GetActive() { return false; }

private:
    // Guards all the fields below, which both the test thread and the service thread use. It is
    // mutable so that the const getters can lock it.
    mutable QMutex mutex_;
    QList<Inhibition> inhibitions_;
    QList<uint> uninhibited_;
    bool refusing_ = false;
    bool holding_ = false;
    QList<QDBusMessage> held_;
    uint nextCookie_ = 1000;
};

class ScreenSaverPowerAssertionsTest : public QObject {
    Q_OBJECT

    qint64 busPid = 0;
    QString busAddress;
    QThread serviceThread;
    FakeScreenSaver* screenSaver = nullptr;

    // Looks up an already open connection by name and opens none, so it works only after
    // initTestCase() has connected both.
    QDBusConnection serviceBus() const { return QDBusConnection(QStringLiteral("screensaver-service")); }
    QDBusConnection clientBus() const { return QDBusConnection(QStringLiteral("screensaver-client")); }

    void publishScreenSaver()
    {
        // The object goes up before the name, so a caller that finds the service also finds
        // something to answer it.
        QVERIFY(serviceBus().registerObject(ScreenSaverPowerAssertions::path, screenSaver, QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus().registerService(ScreenSaverPowerAssertions::service));
    }
    // Also runs when the screen saver is already withdrawn, as after the row without one, so the
    // results of both calls are ignored.
    void withdrawScreenSaver()
    {
        serviceBus().unregisterService(ScreenSaverPowerAssertions::service);
        serviceBus().unregisterObject(ScreenSaverPowerAssertions::path);
    }

    // Asks `assertions` and waits on the event loop for the answer.
    static std::optional<platform::PowerAssertionCreation> create(ScreenSaverPowerAssertions& assertions, const QString& name)
    {
        std::optional<platform::PowerAssertionCreation> answer;
        assertions.createAssertionWithName(platform::PowerAssertionType::preventUserIdleDisplaySleep,
                                           platform::PowerAssertionLevel::on, name,
                                           [&answer](const platform::PowerAssertionCreation& created) { answer = created; });
        // Runs the event loop until the callback has fired, for at most 5 s. After a timeout the
        // caller gets an empty optional.
        QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000);
        return answer;
    }

    // A call after the backend's own messages: the bus keeps one sender's messages in order, so once
    // this returns, every UnInhibit sent before it has been handled.
    void roundTrip()
    {
        // Has to use the client connection, the one given to the backend: the bus promises no
        // order between messages from different senders.
        const QDBusMessage reply = clientBus().call(QDBusMessage::createMethodCall(
            ScreenSaverPowerAssertions::service, ScreenSaverPowerAssertions::path, ScreenSaverPowerAssertions::interface, "GetActive"));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QProcess daemon;
        // With --fork the started process exits once the daemon runs in the background, which is
        // why waiting for it to finish works. The address and the pid are printed on one line each
        // and read in that order.
        daemon.start("dbus-daemon", {"--session", "--fork", "--print-address=1", "--print-pid=1"});
        QVERIFY2(daemon.waitForFinished(10000), "dbus-daemon did not start");
        const QStringList lines = QString::fromLocal8Bit(daemon.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        busAddress = lines[0].trimmed();
        busPid = lines[1].trimmed().toLongLong();
        QVERIFY(busPid > 0);

        QVERIFY(QDBusConnection::connectToBus(busAddress, "screensaver-service").isConnected());
        QVERIFY(QDBusConnection::connectToBus(busAddress, "screensaver-client").isConnected());
        screenSaver = new FakeScreenSaver;
        // From here on, the fake's slots run in the service thread. It has no parent, because Qt
        // does not move an object that has one.
        screenSaver->moveToThread(&serviceThread);
        serviceThread.start();
        platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
    }

    void cleanupTestCase()
    {
        withdrawScreenSaver();
        // The thread must have ended before the fake is deleted from this one, since a slot could
        // otherwise still be running in it.
        serviceThread.quit();
        serviceThread.wait();
        delete screenSaver;
        QDBusConnection::disconnectFromBus("screensaver-service");
        QDBusConnection::disconnectFromBus("screensaver-client");
        // The pid is 0 if the daemon was never started, and kill() with 0 would signal the test's
        // own process group.
        if (busPid > 0)
            ::kill(pid_t(busPid), SIGTERM);
    }

    void init()
    {
        publishScreenSaver();
        // The fake outlives each test, so modes set by an earlier one are cleared here.
        screenSaver->setRefusing(false);
        screenSaver->setHolding(false);
    }
    void cleanup() { withdrawScreenSaver(); }

    void anAssertionIsAnInhibitionReleasedByItsCookie()
    {
        ScreenSaverPowerAssertions assertions(clientBus());
        const int inhibitedBefore = int(screenSaver->inhibitions().size());

        const auto first = create(assertions, "keeping the film going").value_or(platform::PowerAssertionCreation{-1, 0});
        const auto second = create(assertions, "a second reason").value_or(platform::PowerAssertionCreation{-1, 0});
        QCOMPARE(first.status, platform::powerStatus::success);
        QCOMPARE(second.status, platform::powerStatus::success);
        QVERIFY(first.assertion != 0 && second.assertion != 0 && first.assertion != second.assertion);
        QCOMPARE(screenSaver->inhibitions().mid(inhibitedBefore),
                 (QList<Inhibition>{{"Quorvel", "keeping the film going"}, {"Quorvel", "a second reason"}}));

        const QList<uint> releasedBefore = screenSaver->uninhibited();
        QCOMPARE(assertions.releaseAssertion(second.assertion), platform::powerStatus::success);
        QCOMPARE(assertions.releaseAssertion(first.assertion), platform::powerStatus::success);
        // The id was used up by the first release. The repeat is rejected locally and sends no
        // UnInhibit, which the count of 2 below confirms.
        QCOMPARE(assertions.releaseAssertion(first.assertion), platform::powerStatus::badArgument);
        roundTrip();
        // Cookies are handed out in steps of 7, so the second inhibition's cookie is the first's plus 7.
        const QList<uint> released = screenSaver->uninhibited().mid(releasedBefore.size());
        QCOMPARE(released.size(), 2);
        // The second assertion was released first, so cookies 1007 and 1014, for example, arrive
        // as 1014, 1007, and 1014 = 1007 + 7.
        QCOMPARE(released[0], released[1] + 7);
    }

    void keepAwakeTogglesAnInhibition()
    {
        platform::install<platform::PowerAssertions>(std::make_unique<ScreenSaverPowerAssertions>(clientBus()));
        const int inhibitedBefore = int(screenSaver->inhibitions().size());
        const int releasedBefore = int(screenSaver->uninhibited().size());
        CaffeineController caffeine;

        caffeine.toggle();
        // The cookie arrives through the event loop, so the state has to be polled rather than
        // checked right after the toggle.
        QTRY_VERIFY(caffeine.isActive());
        QCOMPARE(screenSaver->inhibitions().mid(inhibitedBefore),
                 (QList<Inhibition>{{"Quorvel", CaffeineController::assertionName}}));

        caffeine.toggle();
        QVERIFY(!caffeine.isActive());
        // Turning off does not wait for the bus, so the UnInhibit may still be under way. This
        // makes sure it has been handled before it is counted.
        roundTrip();
        QCOMPARE(screenSaver->uninhibited().size(), releasedBefore + 1);
    }

    void aMissingOrRefusingScreenSaverLeavesKeepAwakeOff_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("line");
        // The two failures must stay distinguishable: a missing service gives one status, and an
        // access error from a service that is there gives another.
        QTest::newRow("no screen saver on the bus")
            << false << "Quorvel: could not create a power assertion (status -536870201).";
        QTest::newRow("screen saver refuses") << true << "Quorvel: could not create a power assertion (status -536870174).";
    }

    void aMissingOrRefusingScreenSaverLeavesKeepAwakeOff()
    {
        QFETCH(bool, present);
        QFETCH(QString, line);
        if (present)
            screenSaver->setRefusing(true);
        else
            withdrawScreenSaver();
        // A fresh log, installed before the toggle, so that it holds only this row's line.
        auto* log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
        platform::install<platform::PowerAssertions>(std::make_unique<ScreenSaverPowerAssertions>(clientBus()));
        CaffeineController caffeine;

        caffeine.toggle();

        // Waits for starting to end, since isActive() is false from the outset and would prove
        // nothing by itself.
        QTRY_VERIFY(!caffeine.isStarting());
        QVERIFY(!caffeine.isActive());
        QCOMPARE(log->lines, QStringList{line});
    }

    // The main thread goes on while the screen saver takes its time; the answer lands when it comes.
    void theMainThreadIsNotHeldWhileTheScreenSaverAnswers()
    {
        screenSaver->setHolding(true);
        platform::install<platform::PowerAssertions>(std::make_unique<ScreenSaverPowerAssertions>(clientBus()));
        CaffeineController caffeine;
        const int inhibitedBefore = int(screenSaver->inhibitions().size());

        QElapsedTimer asking;
        asking.start();
        caffeine.toggle();
        // The reply is being held back, so a blocking call would last the full reply timeout. A
        // quarter of it leaves room for a slow machine.
        QVERIFY(asking.elapsed() < ScreenSaverPowerAssertions::replyTimeoutMs / 4);
        QVERIFY(caffeine.isStarting());
        // Shows that the request has reached the screen saver. Without this wait, answerHeld()
        // could run before there was any call to answer.
        QTRY_COMPARE(int(screenSaver->inhibitions().size()), inhibitedBefore + 1);
        QVERIFY(!caffeine.isActive());

        screenSaver->answerHeld();
        QTRY_VERIFY(caffeine.isActive());
    }

    void anAnswerAfterTheBackendIsGoneIsDropped()
    {
        screenSaver->setHolding(true);
        // Lives outside the block, so the callback would still have a valid target if it were
        // wrongly called after the backend is gone.
        bool answered = false;
        {
            ScreenSaverPowerAssertions assertions(clientBus());
            assertions.createAssertionWithName(platform::PowerAssertionType::preventUserIdleDisplaySleep,
                                               platform::PowerAssertionLevel::on, "reason",
                                               [&answered](const platform::PowerAssertionCreation&) { answered = true; });
            roundTrip(); // the Inhibit has reached the screen saver
        }
        screenSaver->answerHeld();
        // The held reply and this one come from the same sender, so the cookie has reached the
        // client connection by now. The short wait then lets the event loop deliver it, if
        // anything still listens.
        roundTrip();
        QTest::qWait(20);
        QVERIFY(!answered);
    }

    void withoutASessionBusNothingCanBeHeld()
    {
        // The path does not exist, so this yields a connection object that is not connected.
        const QDBusConnection nowhere = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "nowhere");
        ScreenSaverPowerAssertions assertions(nowhere);
        const auto created = create(assertions, "reason");
        // Even without a bus the callback has to be called; otherwise a controller would remain in
        // its starting state.
        QVERIFY(created);
        QCOMPARE(created->status, platform::powerStatus::unsupported);
        // No assertion was granted, so no id is valid, not even 1.
        QCOMPARE(assertions.releaseAssertion(1), platform::powerStatus::badArgument);
        QDBusConnection::disconnectFromBus("nowhere");
    }
};

QUORVEL_TEST(ScreenSaverPowerAssertionsTest)
#include "tst_ScreenSaverPowerAssertions.moc"
