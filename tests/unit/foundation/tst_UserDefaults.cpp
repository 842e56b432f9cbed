/*
 * Checks how settings are read back as typed values: the conversions from a raw QVariant, the
 * fallback to registered defaults, and the round trip through a settings file. UserDefaults works
 * on the installed DefaultsStorage, so a test installs one before constructing it. The stored
 * readers return an optional that is empty for a missing or mistyped value, while doubleValue and
 * boolValue fall back to a default.
 */
#include "foundation/UserDefaults.h"
#include "platform/Platform.h"
#include "platform/linux/SettingsFileStorage.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

class UserDefaultsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedReadsTellStoredFromMissingAndMistyped_data()
    {
        QTest::addColumn<QVariant>("raw");
        QTest::addColumn<QVariant>("asBool");
        QTest::addColumn<QVariant>("asDouble");
        QTest::addColumn<QVariant>("asString");
        // An invalid QVariant in an expected column means that the conversion must give no value.
        const QVariant none;
        QTest::newRow("bool") << QVariant(true) << QVariant(true) << none << none;
        // Text that spells a bool or a number converts and still reads as a string. It doesn't
        // work the other way: a real bool or number has no string value.
        QTest::newRow("bool as text") << QVariant("false") << QVariant(false) << none << QVariant("false");
        QTest::newRow("number") << QVariant(680.0) << none << QVariant(680.0) << none;
        QTest::newRow("number as text") << QVariant(" 1.5") << none << QVariant(1.5) << QVariant(" 1.5");
        QTest::newRow("word") << QVariant("wide") << none << none << QVariant("wide");
        QTest::newRow("missing") << QVariant() << none << none << none;
        QTest::newRow("list") << QVariant(QStringList{"a"}) << none << none << none;
    }

    void typedReadsTellStoredFromMissingAndMistyped()
    {
        QFETCH(QVariant, raw);
        QFETCH(QVariant, asBool);
        QFETCH(QVariant, asDouble);
        QFETCH(QVariant, asString);
        auto b = UserDefaults::asBool(raw);
        auto d = UserDefaults::asDouble(raw);
        auto s = UserDefaults::asString(raw);
        // Presence is compared before the values, since reading an empty optional is undefined
        // behaviour.
        QCOMPARE(b.has_value(), asBool.isValid());
        QCOMPARE(d.has_value(), asDouble.isValid());
        QCOMPARE(s.has_value(), asString.isValid());
        if (b)
            QCOMPARE(*b, asBool.toBool());
        if (d)
            QCOMPARE(*d, asDouble.toDouble());
        if (s)
            QCOMPARE(*s, asString.toString());
    }

    void registeredDefaultsFillMissingAndMistypedValues()
    {
        // The raw pointer lets the test plant and inspect values behind the back of UserDefaults.
        auto* storage = platform::install<platform::DefaultsStorage>(std::make_unique<test::MemoryDefaultsStorage>());
        UserDefaults defaults;
        defaults.registerDefaults({{"panelWidth", 680.0}, {"useGlass", true}});
        QCOMPARE(defaults.doubleValue("panelWidth"), 680.0);
        storage->values["panelWidth"] = "not a number";
        QCOMPARE(defaults.doubleValue("panelWidth"), 680.0);
        // A stored value of the wrong type still counts as contained, although storedDouble finds
        // no number in it and doubleValue falls back to 680.
        QVERIFY(defaults.contains("panelWidth"));
        QVERIFY(!defaults.storedDouble("panelWidth"));
        defaults.setDouble("panelWidth", 760);
        QCOMPARE(defaults.doubleValue("panelWidth"), 760.0);
        QCOMPARE(defaults.boolValue("useGlass"), true);
        // Neither stored nor registered, so the fallback is plain false.
        QCOMPARE(defaults.boolValue("unknown"), false);
        QVERIFY(!storage->values.contains("useGlass")); // registering writes nothing
    }

    void settingsFileKeepsTypesAcrossInstances()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Quorvel.conf");
        // Whole seconds, so the comparison below doesn't depend on how finely the file keeps time.
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        {
            platform::install<platform::DefaultsStorage>(std::make_unique<platform::linux_backend::SettingsFileStorage>(file));
            UserDefaults defaults;
            defaults.setBool("useGlass", false);
            defaults.setDouble("animationSpeed", 1.25);
            defaults.setString("accentHex", "#FF6B5E");
            defaults.setDate("lastUpdateCheck", when);
        }
        // A new storage object on the same path, so the values have to come back through the file.
        // The test asks for no explicit save: setting them and replacing the storage must be
        // enough.
        platform::install<platform::DefaultsStorage>(std::make_unique<platform::linux_backend::SettingsFileStorage>(file));
        UserDefaults reread;
        QCOMPARE(reread.storedBool("useGlass"), std::optional<bool>(false));
        QCOMPARE(reread.storedDouble("animationSpeed"), std::optional<double>(1.25));
        QCOMPARE(reread.storedString("accentHex"), std::optional<QString>("#FF6B5E"));
        QCOMPARE(reread.storedDate("lastUpdateCheck"), std::optional<QDateTime>(when));
        QVERIFY(!reread.storedDate("accentHex")); // a text is not a date
    }
};

QUORVEL_TEST(UserDefaultsTest)
#include "tst_UserDefaults.moc"
