#include "OnboardingPlatform.h"
#include "design/AccessibilityPreferences.h"
#include "design/AnimationTicker.h"
#include "onboarding/NotchGestureDemo.h"
#include "onboarding/OnboardingPermissions.h"
#include "onboarding/WelcomeView.h"
#include "platform/CalendarStore.h"
#include "platform/LocationManager.h"
#include "preferences/AppSettings.h"
#include "services/PermissionRequester.h"
#include "settings/GlassButton.h"
#include "support/SimulatedAccessibilityTrust.h"
#include "support/SimulatedCalendarStore.h"
#include "support/SimulatedLocationServices.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QAbstractButton>
#include <QTest>

using namespace quorvel;
using Step = WelcomeView::Step;
using Status = PermissionRow::Status;

Q_DECLARE_METATYPE(WelcomeView::Step)
Q_DECLARE_METATYPE(PermissionRow::Status)

class WelcomeViewTest : public QObject {
    Q_OBJECT

    static WelcomeView::Services services() { return WelcomeView::Services::shared(); }

private Q_SLOTS:
    void initTestCase()
    {
        onboardingPlatform();
        AnimationTicker::shared().setInstantAnimations(true);
    }
    void cleanupTestCase() { AnimationTicker::shared().setInstantAnimations(false); }

    void returnWalksToTheEndAndFinishesOnce()
    {
        test::VirtualScheduler clock;
        int done = 0;
        WelcomeView view(services(), [&] { ++done; });
        view.show();
        QCOMPARE(view.size(), QSize(520, 560));
        QCOMPARE(view.step(), Step::welcome);
        QVERIFY(!view.backButton()->isVisible());
        QVERIFY(!view.backButton()->isEnabled());
        QCOMPARE(view.primaryButton()->text(), QStringLiteral("Continue"));

        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(view.step(), Step::gesture);
        QVERIFY(view.backButton()->isVisible());
        QVERIFY(view.content()->findChild<NotchGestureDemo*>());
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(view.step(), Step::permissions);
        QVERIFY(!view.content()->findChild<NotchGestureDemo*>()); // the demonstration left with its step
        QVERIFY(view.content()->findChild<OnboardingPermissions*>());
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(view.step(), Step::finish);
        QCOMPARE(view.primaryButton()->text(), QStringLiteral("Get Started"));
        QCOMPARE(done, 0);
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(done, 1);
        QCOMPARE(view.step(), Step::finish); // reopened where it was left
    }

    void backGoesOneStepAndNeverBeforeTheFirst_data()
    {
        QTest::addColumn<Step>("from");
        QTest::addColumn<Step>("to");
        QTest::newRow("gesture") << Step::gesture << Step::welcome;
        QTest::newRow("permissions") << Step::permissions << Step::gesture;
        QTest::newRow("finish") << Step::finish << Step::permissions;
    }

    void backGoesOneStepAndNeverBeforeTheFirst()
    {
        QFETCH(Step, from);
        QFETCH(Step, to);
        test::VirtualScheduler clock;
        WelcomeView view(services(), [] {});
        view.show();
        view.go(from);
        QVERIFY(!view.wentBack());
        view.backButton()->click();
        QCOMPARE(view.step(), to);
        QVERIFY(view.wentBack());
        QCOMPARE(view.primaryButton()->text(), QStringLiteral("Continue"));
    }

    void calendarRow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Status>("shown");
        QTest::addColumn<bool>("offersGrant");
        QTest::addColumn<bool>("deniedText");
        QTest::newRow("not determined") << 0 << Status::notDetermined << true << false;
        QTest::newRow("denied") << 2 << Status::denied << false << true;
        QTest::newRow("granted") << 3 << Status::granted << false << false;
        QTest::newRow("write only asks again") << 4 << Status::notDetermined << true << false;
    }

    void calendarRow()
    {
        QFETCH(int, status);
        QFETCH(Status, shown);
        QFETCH(bool, offersGrant);
        QFETCH(bool, deniedText);
        onboardingPlatform().calendar->status = platform::EventAuthorizationStatus(status);
        PermissionRequester::shared().refresh();
        OnboardingPermissions card(AppSettings::shared(), PermissionRequester::shared(), *onboardingPlatform().trust);
        QCOMPARE(card.calendarRow()->status(), shown);
        QCOMPARE(card.calendarRow()->button() != nullptr, offersGrant);
        if (offersGrant)
            QCOMPARE(card.calendarRow()->button()->text(), QStringLiteral("Grant\u2026"));
        const auto state = card.calendarState(platform::EventAuthorizationStatus(status));
        QCOMPARE(state.rationale.startsWith(QStringLiteral("Denied.")), deniedText);
    }

    void locationRowFollowsThePublishedStatus()
    {
        OnboardingPermissions card(AppSettings::shared(), PermissionRequester::shared(), *onboardingPlatform().trust);
        onboardingPlatform().location->setAuthorizationStatus(platform::LocationAuthorizationStatus::authorizedAlways);
        PermissionRequester::shared().refresh();
        QCOMPARE(card.locationRow()->status(), Status::granted);
        onboardingPlatform().location->setAuthorizationStatus(platform::LocationAuthorizationStatus::denied);
        PermissionRequester::shared().refresh();
        QCOMPARE(card.locationRow()->status(), Status::denied);
        QVERIFY(!card.locationRow()->button());
        onboardingPlatform().location->setAuthorizationStatus(platform::LocationAuthorizationStatus::notDetermined);
        PermissionRequester::shared().refresh();
    }

    void anAccessibilityGrantShowsWithinTwoSecondsWhileOnScreen()
    {
        test::VirtualScheduler clock;
        onboardingPlatform().trust->trusted = false;
        OnboardingPermissions card(AppSettings::shared(), PermissionRequester::shared(), *onboardingPlatform().trust);
        card.show();
        QCOMPARE(card.accessibilityRow()->status(), Status::notDetermined);
        onboardingPlatform().trust->trusted = true;
        clock.advance(1.99);
        QCOMPARE(card.accessibilityRow()->status(), Status::notDetermined);
        clock.advance(0.01);
        QCOMPARE(card.accessibilityRow()->status(), Status::granted);

        // Off screen it stops looking.
        card.hide();
        onboardingPlatform().trust->trusted = false;
        clock.advance(4);
        QCOMPARE(card.accessibilityRow()->status(), Status::granted);
    }
};

QUORVEL_TEST(WelcomeViewTest)
#include "tst_WelcomeView.moc"
