/*
 * Runs PortalAccessibilityOptions against a fake settings portal on a private D-Bus daemon and
 * checks how desktop settings turn into reduceMotion and reduceTransparency. initTestCase starts
 * the daemon and stores its address, which the connections to that bus use, and its process id,
 * which cleanupTestCase needs to stop it. The fake and the options talk over separately named
 * connections, so values really cross the bus. Replies and signals arrive through the event loop,
 * hence the QTRY macros wherever a flag is expected to change.
 */
#include "platform/linux/PortalAccessibilityOptions.h"
#include "support/TestRegistry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using namespace quorvel;
using platform::linux_backend::PortalAccessibilityOptions;

namespace {
// The fake takes the portal's well-known service name and object path, so the options find it
// without any test hook.
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
} // namespace

// The portal's Settings interface as a test double: answers Read from a table (optionally wrapping
// the value in a second variant, as older portals do) and emits SettingChanged on request.
class FakeSettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QHash<QString, QVariant> values; // "namespace key" -> value
    bool nestsValues = false;
    // Counts requests before the lookup, so those answered with NotFound are included.
    int reads = 0;

    // Changes the table only and emits nothing: a client that has already read a setting learns of
    // a new value through SettingChanged or by reading again.
    void set(const QString& settingNamespace, const QString& key, const QVariant& value)
    {
        // The key is the namespace and the setting joined by one space, such as
        // "org.gnome.desktop.interface enable-animations". Read must build it the same way.
        values.insert(settingNamespace + ' ' + key, value);
    }

public Q_SLOTS:
    QDBusVariant Read(const QString& settingNamespace, const QString& key)
    {
        ++reads;
        const auto found = values.constFind(settingNamespace + ' ' + key);
        if (found == values.constEnd()) {
            // sendErrorReply comes from QDBusContext and works only while a D-Bus call is being
            // handled, so a missing key cannot be looked up by calling Read directly. Once the
            // error is sent, the empty value returned below is not sent as a reply.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        // With nestsValues set, a stored false travels as a variant holding a variant holding
        // false, and the reader has to unwrap twice.
        return nestsValues ? QDBusVariant(QVariant::fromValue(QDBusVariant(*found))) : QDBusVariant(*found);
    }

Q_SIGNALS:
    // Exported along with the slots, so emitting it in a test broadcasts it on the private bus.
    void SettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);
};

// A fake portal published under the portal's name on its own connection to the private bus.
class PublishedPortal {
public:
    PublishedPortal(const QString& address, const QString& name)
        : name_(name)
        , connection_(QDBusConnection::connectToBus(address, name))
    {
        // The object is registered before the name is claimed. A client that reacts to the name
        // appearing then finds an object that can answer.
        connection_.registerObject(kPortalPath, &portal, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        // False when the name could not be obtained, for instance because another connection still
        // owns it. Two of these portals should therefore not be alive at once on the bus.
        registered = connection_.registerService(kPortalService);
    }
    ~PublishedPortal()
    {
        connection_.unregisterService(kPortalService);
        connection_.unregisterObject(kPortalPath);
        // connection_ still refers to the connection here, so it really closes when that member is
        // destroyed just afterwards.
        QDBusConnection::disconnectFromBus(name_);
    }

    FakeSettingsPortal portal;
    bool registered = false;

private:
    QString name_;
    QDBusConnection connection_;
};

class PortalAccessibilityOptionsTest : public QObject {
    Q_OBJECT
    QTemporaryDir busDir;
    QString busAddress;
    // Stays 0 until the daemon has reported its id, which tells cleanupTestCase whether there is
    // anything to stop.
    qint64 busPid = 0;
    int connections = 0;

    // Qt looks connections up by name, and connecting under a name in use returns the existing
    // connection. Fresh names keep the portal and client apart, and one test apart from the next.
    QString nextName() { return QStringLiteral("portal-test-%1").arg(++connections); }

    // Calling this twice with one name gives the same connection, which
    // asksNothingUntilItFollowsABus relies on.
    QDBusConnection clientConnection(const QString& name) { return QDBusConnection::connectToBus(busAddress, name); }

private Q_SLOTS:
    // A private bus with nothing on it and no service activation, so no real portal can answer.
    void initTestCase()
    {
        QVERIFY(busDir.isValid());
        const QString config = busDir.filePath("bus.conf");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(busDir.path())
                       .toUtf8());
        // Closing flushes the text to disk before the daemon reads it.
        file.close();
        QProcess daemon;
        // With --fork the started process exits once the daemon runs in the background, so waiting
        // for it to finish means waiting for the bus to be ready. The address and process id are
        // printed to standard output, one per line.
        daemon.start("dbus-daemon", {"--config-file=" + config, "--print-address=1", "--print-pid=1", "--fork"});
        QVERIFY2(daemon.waitForFinished(10000), "dbus-daemon did not start");
        const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        busAddress = lines.at(0).trimmed();
        busPid = lines.at(1).trimmed().toLongLong();
        QVERIFY(busPid > 0);
    }

    void cleanupTestCase()
    {
        // The forked daemon is no longer tied to the QProcess and has to be ended by id. The check
        // above matters because kill with 0 would signal the test's own process group.
        if (busPid > 0)
            ::kill(static_cast<pid_t>(busPid), SIGTERM);
    }

    void readsGnomeSettingsInEitherVariantForm_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("plain variant") << false;
        QTest::newRow("variant in a variant") << true;
    }

    void readsGnomeSettingsInEitherVariantForm()
    {
        QFETCH(bool, nested);
        PublishedPortal published(busAddress, nextName());
        QVERIFY(published.registered);
        published.portal.nestsValues = nested;
        // This setting has the opposite sense to the flag: animations disabled means reduceMotion
        // is true, while high-contrast maps straight to reduceTransparency.
        published.portal.set(kGnome, "enable-animations", false);
        published.portal.set(kGnomeA11y, "high-contrast", true);

        const QString client = nextName();
        {
            PortalAccessibilityOptions options;
            options.follow(clientConnection(client));
            QCOMPARE(options.reduceMotion(), false); // nothing is read synchronously
            QTRY_VERIFY(options.reduceMotion());
            QTRY_VERIFY(options.reduceTransparency());
        }
        // Done after the inner scope, so the options have dropped their use of the connection
        // before its name is released.
        QDBusConnection::disconnectFromBus(client);
    }

    // The program's start makes the options before it has a bus for them: they ask nothing and keep
    // their defaults until they follow one, then read it as any change.
    void asksNothingUntilItFollowsABus()
    {
        PublishedPortal published(busAddress, nextName());
        published.portal.set(kGnome, "enable-animations", false);
        published.portal.set(kAppearance, "contrast", 1u);

        const QString client = nextName();
        {
            PortalAccessibilityOptions options;
            QSignalSpy changed(&options, &PortalAccessibilityOptions::changed);
            // Proves the portal can be seen from this connection, so the zero reads below mean
            // that the options did not ask, not that nobody was there to answer.
            QVERIFY(clientConnection(client).interface()->isServiceRegistered(kPortalService).value());
            QCOMPARE(published.portal.reads, 0);
            QCOMPARE(options.reduceMotion(), false);
            QCOMPARE(options.reduceTransparency(), false);

            options.follow(clientConnection(client));
            QTRY_VERIFY(options.reduceMotion() && options.reduceTransparency());
            // Only two values are in the table, yet four requests are counted, because lookups
            // that find nothing count as well.
            QCOMPARE(published.portal.reads, 4);
            QCOMPARE(changed.count(), 2);
        }
        QDBusConnection::disconnectFromBus(client);
    }

    void readsKdeAndPortalContrastSettings()
    {
        PublishedPortal published(busAddress, nextName());
        published.portal.set(kKde, "AnimationDurationFactor", 0.0);
        published.portal.set(kAppearance, "contrast", 1u);
        // GNOME says animations are on while the KDE factor of 0.0 says they are off. One source
        // asking for less motion is enough.
        published.portal.set(kGnome, "enable-animations", true);

        const QString client = nextName();
        {
            PortalAccessibilityOptions options;
            options.follow(clientConnection(client));
            QTRY_VERIFY(options.reduceMotion());
            QTRY_VERIFY(options.reduceTransparency());
        }
        QDBusConnection::disconnectFromBus(client);
    }

    // Each step waits for the value it causes, so the steps that turn an option off prove the value
    // that does not count was read as such.
    void followsChangesLive()
    {
        PublishedPortal published(busAddress, nextName());
        const QString client = nextName();
        {
            PortalAccessibilityOptions options;
            options.follow(clientConnection(client));
            QSignalSpy changed(&options, &PortalAccessibilityOptions::changed);
            // Lets the initial reads reach the still empty table before any signal is sent, so the
            // changes counted below come from the signals.
            QTRY_COMPARE(published.portal.reads, 4);
            auto& portal = published.portal;

            // Signals from one sender arrive in order. Once the second one has taken effect, this
            // unrelated one has been handled too, and the count of 1 shows it was ignored.
            Q_EMIT portal.SettingChanged(kGnome, "gtk-theme", QDBusVariant(QString("Adwaita")));
            Q_EMIT portal.SettingChanged(kGnome, "enable-animations", QDBusVariant(false));
            QTRY_VERIFY(options.reduceMotion());
            QCOMPARE(changed.count(), 1); // the unrelated key changed nothing
            Q_EMIT portal.SettingChanged(kGnome, "enable-animations", QDBusVariant(true));
            QTRY_VERIFY(!options.reduceMotion());

            Q_EMIT portal.SettingChanged(kKde, "AnimationDurationFactor", QDBusVariant(0.0));
            QTRY_VERIFY(options.reduceMotion());
            // Shortened animations are still animations: 0.5 turns the flag off again, where 0.0
            // had turned it on.
            Q_EMIT portal.SettingChanged(kKde, "AnimationDurationFactor", QDBusVariant(0.5));
            QTRY_VERIFY(!options.reduceMotion());

            Q_EMIT portal.SettingChanged(kAppearance, "contrast", QDBusVariant(1u));
            QTRY_VERIFY(options.reduceTransparency());
            Q_EMIT portal.SettingChanged(kAppearance, "contrast", QDBusVariant(0u));
            QTRY_VERIFY(!options.reduceTransparency());

            Q_EMIT portal.SettingChanged(kGnomeA11y, "high-contrast", QDBusVariant(true));
            QTRY_VERIFY(options.reduceTransparency());
            QVERIFY(!options.reduceMotion());
            // Motion went on, off, on, off and transparency on, off, on: 4 + 3 = 7, with no extra
            // signal for a value that stayed the same.
            QCOMPARE(changed.count(), 7);
        }
        QDBusConnection::disconnectFromBus(client);
    }

    void aPortalThatAppearsLaterIsRead()
    {
        const QString client = nextName();
        {
            PortalAccessibilityOptions options;
            options.follow(clientConnection(client));
            QSignalSpy changed(&options, &PortalAccessibilityOptions::changed);
            // A round trip through the bus: the reads sent before it have found no portal by now.
            QVERIFY(!QDBusConnection(client).interface()->isServiceRegistered(kPortalService).value());
            QCOMPARE(options.reduceMotion(), false);
            QCOMPARE(options.reduceTransparency(), false);

            PublishedPortal published(busAddress, nextName());
            // Setting the value after publishing is early enough, since the fake answers from this
            // thread's event loop, which does not run before the wait below.
            published.portal.set(kGnomeA11y, "high-contrast", true);
            QTRY_VERIFY(options.reduceTransparency()); // read again when the portal appeared
            // The failed first reads left both flags at their defaults and signalled nothing, so
            // the one change is the flag turning on.
            QCOMPARE(changed.count(), 1);
        }
        QDBusConnection::disconnectFromBus(client);
    }

    void withoutASessionBusBothAreOff()
    {
        const QString name = nextName();
        {
            PortalAccessibilityOptions options;
            // No socket exists at this path, so the options are handed a connection that is not
            // connected.
            options.follow(QDBusConnection::connectToBus("unix:path=" + busDir.filePath("absent"), name));
            // Lets pending events run once, so an effect of the failed connection would show
            // before the flags are checked.
            QTest::qWait(0);
            QCOMPARE(options.reduceMotion(), false);
            QCOMPARE(options.reduceTransparency(), false);
        }
        QDBusConnection::disconnectFromBus(name);
    }
};

QUORVEL_TEST(PortalAccessibilityOptionsTest)
#include "tst_PortalAccessibilityOptions.moc"
