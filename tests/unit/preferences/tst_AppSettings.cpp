/*
 * Checks the preferences store against in-memory defaults: what it reads when a key is absent or
 * holds something odd, what its setters write, and how a layout switch changes the width later.
 * Before every test function and every data row, init() installs new simulated services. A test
 * then seeds storage->values or loginItem, builds a store with makeStore(), and compares the
 * store, its signals and storage->writes. Tests that involve the queued width change create a
 * VirtualScheduler before the store, so the later turn comes only when runUntilIdle() is called.
 */
#include "foundation/UserDefaults.h"
#include "platform/DefaultsStorage.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "platform/SystemLog.h"
#include "preferences/AppSettings.h"
#include "support/CapturingLog.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/SimulatedLoginItem.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace quorvel;

// A fresh platform for every test: empty defaults storage, a login item that is off, a capturing log.
class AppSettingsTest : public QObject {
    Q_OBJECT
    test::MemoryDefaultsStorage* storage = nullptr;
    // Like the two raw pointers around it, this only looks at an object that was handed to the
    // platform as a unique_ptr. init() assigns it anew, so it must not be carried from one test to
    // the next.
    test::SimulatedLoginItem* loginItem = nullptr;
    test::CapturingLog* log = nullptr;
    // Stores are built from this object and live only as locals inside a test, so none is left
    // when init() replaces it.
    std::unique_ptr<UserDefaults> defaults;

    // Two calls within one test give two stores over the same defaults, which is how the written
    // values are read back below.
    std::unique_ptr<AppSettings> makeStore() { return std::make_unique<AppSettings>(*defaults); }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so writes, log lines and
    // login item calls start from nothing every time.
    void init()
    {
        storage = platform::install<platform::DefaultsStorage>(std::make_unique<test::MemoryDefaultsStorage>());
        loginItem = platform::install<platform::LoginItemService>(std::make_unique<test::SimulatedLoginItem>());
        log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
        // Created after the services because no storage is passed to it: the new one is already
        // installed at whatever moment it looks.
        defaults = std::make_unique<UserDefaults>();
    }

    void aFreshStoreReadsEveryDefaultAndWritesNothing()
    {
        auto store = makeStore();
        // The switches that default to on. A failure here names only `on`, so the getter at fault
        // has to be found by hand.
        for (bool on : {store->ambientGlow(), store->showMedia(), store->showShelf(), store->showTimer(),
                        store->showClipboard(), store->showCalendar(), store->showWeather(), store->showHUD(),
                        store->showBattery(), store->showDeviceEvents(), store->hotKeyEnabled(),
                        store->useGlass(), store->checkForUpdates()})
            QVERIFY(on);
        // This one is off because the simulated login item starts off; the value does not come
        // from the defaults.
        QCOMPARE(store->launchAtLogin(), false);
        QCOMPARE(store->hotKeyCombo(), HotKeyCombo::controlOptionN);
        QCOMPARE(store->accentHex(), QString("#3D9BFF"));
        QCOMPARE(store->glassIntensity(), GlassIntensity::medium);
        QCOMPARE(store->windowTheme(), WindowTheme::system);
        QCOMPARE(store->animationSpeed(), 1.0);
        QCOMPARE(store->panelLayout(), PanelLayout::columns);
        QCOMPARE(store->panelWidth(), 680.0);
        QCOMPARE(store->positionOffset(), 0.0);
        QCOMPARE(store->hasSeenWelcome(), false);
        QCOMPARE(store->lastSeenVersion(), QString());
        // A missing date reads as the start of year 1 in UTC, a valid date earlier than any real
        // check, and not as a null QDateTime.
        QCOMPARE(store->lastUpdateCheck(), QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
        // If building the store or calling a getter saved a default, its key would be listed here.
        QVERIFY(storage->writes.isEmpty());
    }

    void launchAtLoginIsReadFromTheLoginItem()
    {
        // Set before the store is built. Storage is empty, so true can only have come from the
        // login item.
        loginItem->enabled = true;
        QCOMPARE(makeStore()->launchAtLogin(), true);
    }

    // Each row holds a key, the raw value put into storage, and what the property must then
    // return. The columns are QVariant because one table covers text, switches, numbers, dates and
    // enums.
    void storedValuesAreReadWithTheirFallbacks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        // These helpers keep the enum's own type inside the QVariant, to match what property()
        // returns for an enum property.
        auto combo = [](HotKeyCombo c) { return QVariant::fromValue(c); };
        auto theme = [](WindowTheme t) { return QVariant::fromValue(t); };
        auto glass = [](GlassIntensity g) { return QVariant::fromValue(g); };
        auto layout = [](PanelLayout l) { return QVariant::fromValue(l); };
        QTest::newRow("known combo") << "hotKeyCombo" << QVariant("optionSpace") << combo(HotKeyCombo::optionSpace);
        QTest::newRow("unknown combo") << "hotKeyCombo" << QVariant("controlOptionQ") << combo(HotKeyCombo::controlOptionN);
        // Combos are matched by their stored text, so a number is not taken as a position in the
        // enum and the default applies.
        QTest::newRow("combo as number") << "hotKeyCombo" << QVariant(2) << combo(HotKeyCombo::controlOptionN);
        QTest::newRow("known theme") << "windowTheme" << QVariant("dark") << theme(WindowTheme::dark);
        // Matching is case-sensitive: "Dark" is as unknown as any other word and gives the system
        // theme.
        QTest::newRow("theme in other case") << "windowTheme" << QVariant("Dark") << theme(WindowTheme::system);
        QTest::newRow("known intensity") << "glassIntensity" << QVariant("heavy") << glass(GlassIntensity::heavy);
        QTest::newRow("unknown intensity") << "glassIntensity" << QVariant("max") << glass(GlassIntensity::medium);
        QTest::newRow("focused layout") << "panelLayout" << QVariant("focused") << layout(PanelLayout::focused);
        QTest::newRow("layout in other case") << "panelLayout" << QVariant("Focused") << layout(PanelLayout::columns);
        QTest::newRow("boolean off") << "showMedia" << QVariant(false) << QVariant(false);
        // A switch stored as text is still understood: "false" turns showMedia off although its
        // default is on.
        QTest::newRow("boolean as text") << "showMedia" << QVariant("false") << QVariant(false);
        QTest::newRow("mistyped boolean") << "showMedia" << QVariant("wide") << QVariant(true);
        QTest::newRow("unregistered boolean") << "hasSeenWelcome" << QVariant(true) << QVariant(true);
        // Speed is passed through without a range, unlike the width below.
        QTest::newRow("speed not limited") << "animationSpeed" << QVariant(0.1) << QVariant(0.1);
        QTest::newRow("mistyped speed") << "animationSpeed" << QVariant("fast") << QVariant(1.0);
        // Width is held to 520 to 900 on reading: 1200 becomes 900 and 100 becomes 520, while 760
        // passes unchanged.
        QTest::newRow("width above range") << "panelWidth" << QVariant(1200.0) << QVariant(900.0);
        QTest::newRow("width below range") << "panelWidth" << QVariant(100.0) << QVariant(520.0);
        QTest::newRow("width in range") << "panelWidth" << QVariant(760.0) << QVariant(760.0);
        // Qt can parse the text "nan" as a number, and comparisons with NaN are false, so a plain
        // range check would not catch it. The expected result is the default 680, not either end
        // of the range.
        QTest::newRow("width not a number") << "panelWidth" << QVariant("nan") << QVariant(680.0);
        QTest::newRow("offset not limited") << "positionOffset" << QVariant(-4000.0) << QVariant(-4000.0);
        QTest::newRow("offset not a number") << "positionOffset" << QVariant("nan") << QVariant(0.0);
        QTest::newRow("offset infinite") << "positionOffset" << QVariant("inf") << QVariant(0.0);
        // The offset only has to be finite: 1e308 is kept, while the infinite value in the row
        // above falls back to 0.
        QTest::newRow("offset huge but finite") << "positionOffset" << QVariant(1e308) << QVariant(1e308);
        QTest::newRow("accent") << "accentHex" << QVariant("#FF6B5E") << QVariant("#FF6B5E");
        // A number is not turned into the text "42"; the default accent is used.
        QTest::newRow("mistyped accent") << "accentHex" << QVariant(42) << QVariant("#3D9BFF");
        QTest::newRow("last seen version") << "lastSeenVersion" << QVariant("0.9.0") << QVariant("0.9.0");
        QTest::newRow("check date") << "lastUpdateCheck" << QVariant(when) << QVariant(when);
        QTest::newRow("check date as text") << "lastUpdateCheck" << QVariant("yesterday") << QVariant(AppSettings::distantPast());
    }

    void storedValuesAreReadWithTheirFallbacks()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        // Goes straight into the map and so leaves no entry in `writes`, which lets the last check
        // prove that reading saved nothing.
        storage->values.insert(key, stored);
        auto store = makeStore();
        // The key serves as both storage key and property name. property() returns an invalid
        // QVariant for an unknown name, so a misspelt key fails here.
        QCOMPARE(store->property(key.toLatin1()), expected);
        QCOMPARE(storage->values.value(key), stored); // the limited or fallen-back value is not written back
        QVERIFY(storage->writes.isEmpty());
    }

    void everySetWritesItsOwnKeyAlsoWhenUnchanged()
    {
        auto store = makeStore();
        QSignalSpy hud(store.get(), &AppSettings::showHUDChanged);
        QSignalSpy any(store.get(), &AppSettings::changed);

        // On is already the default, so nothing changes: the key is still written, but
        // showHUDChanged stays silent.
        store->setShowHUD(true);
        QCOMPARE(storage->writes, QStringList{"showHUD"});
        QCOMPARE(storage->values.value("showHUD"), QVariant(true));
        QCOMPARE(hud.count(), 0);

        store->setShowHUD(false);
        QCOMPARE(hud.count(), 1);
        QCOMPARE(hud.at(0).at(0), QVariant(false));
        // Counts both calls together. The single signal belongs to the second one, so the
        // unchanged set did not emit changed() either.
        QCOMPARE(any.count(), 1);
        QCOMPARE(storage->values.value("showHUD"), QVariant(false));
    }

    void valuesAreWrittenInTheirStoredForm()
    {
        auto store = makeStore();
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        // Enums are stored as their text, the width as a double and the date as a QDateTime.
        // Renaming a stored text would make values saved earlier fall back to the default.
        store->setWindowTheme(WindowTheme::dark);
        store->setGlassIntensity(GlassIntensity::light);
        store->setHotKeyCombo(HotKeyCombo::controlSpace);
        store->setPanelWidth(760);
        store->setLastUpdateCheck(when);
        store->setLastSeenVersion("0.9.0");
        QCOMPARE(storage->values.value("windowTheme"), QVariant("dark"));
        QCOMPARE(storage->values.value("glassIntensity"), QVariant("light"));
        QCOMPARE(storage->values.value("hotKeyCombo"), QVariant("controlSpace"));
        QCOMPARE(storage->values.value("panelWidth"), QVariant(760.0));
        QCOMPARE(storage->values.value("lastUpdateCheck"), QVariant(when));
        QCOMPARE(storage->values.value("lastSeenVersion"), QVariant("0.9.0"));

        // A second store on the same defaults reads back what the first wrote.
        auto reread = makeStore();
        QCOMPARE(reread->windowTheme(), WindowTheme::dark);
        QCOMPARE(reread->glassIntensity(), GlassIntensity::light);
        QCOMPARE(reread->hotKeyCombo(), HotKeyCombo::controlSpace);
        QCOMPARE(reread->lastUpdateCheck(), when);
    }

    void aLayoutSwitchPublishesTheLayoutThenTheWidthInALaterTurn()
    {
        // Created before the store so that the width change queued by setPanelLayout() waits for
        // this clock.
        test::VirtualScheduler clock;
        storage->values.insert("panelWidth", 760.0);
        auto store = makeStore();
        // Both signals append to one list because their order matters; two separate spies would
        // give only counts.
        QStringList published;
        connect(store.get(), &AppSettings::panelLayoutChanged, this,
                [&](PanelLayout layout) { published << "layout " + panelLayout::rawValue(layout); });
        connect(store.get(), &AppSettings::panelWidthChanged, this,
                [&](double width) { published << "width " + QString::number(width); });

        store->setPanelLayout(PanelLayout::focused);
        // Straight after the setter only the layout has been announced and stored, and the width
        // is still 760. A listener must therefore cope with the new layout at the old width for
        // one turn.
        QCOMPARE(published, QStringList{"layout focused"});
        QCOMPARE(store->panelWidth(), 760.0);
        QCOMPARE(storage->values.value("panelLayout"), QVariant("focused"));

        // The queued step now moves the width to the preset of the focused layout, 760 to 520, and
        // saves it.
        clock.runUntilIdle();
        QCOMPARE(published, QStringList({"layout focused", "width 520"}));
        QCOMPARE(storage->values.value("panelWidth"), QVariant(520.0));

        // Going back does not restore the earlier 760: the columns layout has its own preset, 680.
        store->setPanelLayout(PanelLayout::columns);
        clock.runUntilIdle();
        QCOMPARE(published, QStringList({"layout focused", "width 520", "layout columns", "width 680"}));
    }

    void aLayoutSwitchLeavesAWidthAtThePresetAlone()
    {
        test::VirtualScheduler clock;
        // 520 is already the focused preset, so the queued step has nothing to do. A needless
        // width write would appear as a second key in `writes`.
        storage->values.insert("panelWidth", 520.0);
        auto store = makeStore();
        store->setPanelLayout(PanelLayout::focused);
        clock.runUntilIdle();
        QCOMPARE(storage->writes, QStringList{"panelLayout"});
    }

    void settingTheCurrentLayoutDoesNothing()
    {
        test::VirtualScheduler clock;
        storage->values.insert("panelWidth", 760.0);
        auto store = makeStore();
        QSignalSpy any(store.get(), &AppSettings::changed);
        // Columns is the default and so already current. Unlike the switches, this setter writes
        // nothing for an equal value, and it leaves a width of 760 where it is instead of moving
        // it to the preset 680.
        store->setPanelLayout(PanelLayout::columns);
        clock.runUntilIdle();
        QVERIFY(storage->writes.isEmpty());
        QCOMPARE(any.count(), 0);
        QCOMPARE(store->panelWidth(), 760.0);
    }

    void aWidthSnapStillQueuedWhenTheStoreGoesIsDropped()
    {
        test::VirtualScheduler clock;
        auto store = makeStore();
        store->setPanelLayout(PanelLayout::focused);
        // The width starts at 680, so a move to 520 is waiting when the store is destroyed.
        // Running the clock afterwards must neither reach the dead object nor write panelWidth.
        store.reset();
        clock.runUntilIdle();
        QCOMPARE(storage->writes, QStringList{"panelLayout"});
    }

    void launchAtLoginAsksTheLoginItemAndIsNeverStored()
    {
        auto store = makeStore();
        QSignalSpy spy(store.get(), &AppSettings::launchAtLoginChanged);
        store->setLaunchAtLogin(true);
        store->setLaunchAtLogin(false);
        // The item starts off, so both calls are real changes, and each one signals once.
        QCOMPARE(loginItem->calls, QStringList({"register", "unregister"}));
        QCOMPARE(spy.count(), 2);
        QVERIFY(log->lines.isEmpty());
        QVERIFY(storage->writes.isEmpty());
    }

    void aRefusedLoginItemChangeIsLoggedAndTheSwitchStaysOn()
    {
        auto store = makeStore();
        // Has to be armed before the setter, because the request reaches the login item during
        // that call.
        loginItem->failNext("Operation not permitted");
        store->setLaunchAtLogin(true);
        QCOMPARE(log->lines, QStringList{"Quorvel: launch-at-login change failed: Operation not permitted"});
        // The store keeps the value that was asked for while the item itself stays off, so after a
        // refusal the two differ.
        QCOMPARE(store->launchAtLogin(), true);
        QCOMPARE(loginItem->enabled, false);
        QVERIFY(storage->writes.isEmpty());
    }
};

QUORVEL_TEST(AppSettingsTest)
#include "tst_AppSettings.moc"
