/*
 * Checks that the accessibility preferences take the options' values when constructed, signal
 * later changes and keep working once the options are gone. A simulated options object plays the
 * source: the tests fill its fields before building the preferences and call set() to announce a
 * change.
 */
#include "design/AccessibilityPreferences.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;

class AccessibilityPreferencesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheOptionsAtOnceAndFollowsThemLive()
    {
        test::SimulatedAccessibilityOptions options;
        options.motion = true;
        AccessibilityPreferences preferences(options);
        QCOMPARE(preferences.reduceMotion(), true);
        QCOMPARE(preferences.reduceTransparency(), false);

        QSignalSpy motion(&preferences, &AccessibilityPreferences::reduceMotionChanged);
        QSignalSpy transparency(&preferences, &AccessibilityPreferences::reduceTransparencyChanged);
        bool transparencySeenWithMotion = true;
        connect(&preferences, &AccessibilityPreferences::reduceMotionChanged, this,
                [&] { transparencySeenWithMotion = preferences.reduceTransparency(); });

        // Motion goes from true to false and transparency from false to true in one notification,
        // so the slot above can tell whether both were stored before the first signal.
        options.set(false, true);
        QCOMPARE(preferences.reduceMotion(), false);
        QCOMPARE(preferences.reduceTransparency(), true);
        QCOMPARE(motion.count(), 1);
        QCOMPARE(motion.at(0).at(0), QVariant(false));
        QCOMPARE(transparency.count(), 1);
        QVERIFY(transparencySeenWithMotion); // both fields were current when the first signal went out

        options.set(false, true); // a notification without a real change publishes nothing
        QCOMPARE(motion.count(), 1);
        QCOMPARE(transparency.count(), 1);
    }

    void keepsTheLastValuesWhenTheOptionsGo()
    {
        auto options = std::make_unique<test::SimulatedAccessibilityOptions>();
        options->transparency = true;
        AccessibilityPreferences preferences(*options);
        // The options die before the preferences, so reading a value afterwards must use the
        // preferences' own copy.
        options.reset();
        QCOMPARE(preferences.reduceTransparency(), true);
    }
};

QUORVEL_TEST(AccessibilityPreferencesTest)
#include "tst_AccessibilityPreferences.moc"
