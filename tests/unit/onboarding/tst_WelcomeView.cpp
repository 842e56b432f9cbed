/*
 * Walks the welcome window through its four steps and checks navigation, the slide and fade
 * between steps, the progress dots, the glass switch and the permission rows. Animations are
 * instant for the class as a whole, so a test can jump to its starting step; a PlayedAnimations
 * object then makes the change under test run on the virtual clock. Expected values come from
 * sampling the same curves the window is expected to use, so the tests pin timing, direction and
 * distance. Permission tests change the simulated platform first and then refresh the requester or
 * let time pass.
 */
#include "OnboardingPlatform.h"
#include "design/AccessibilityPreferences.h"
#include "design/AnimationCurve.h"
#include "design/AnimationTicker.h"
#include "design/GlassTransition.h"
#include "design/Motion.h"
#include "onboarding/NotchGestureDemo.h"
#include "onboarding/OnboardingPermissions.h"
#include "onboarding/ProgressDots.h"
#include "onboarding/StepTransition.h"
#include "onboarding/WelcomeView.h"
#include "platform/CalendarStore.h"
#include "platform/LocationManager.h"
#include "preferences/AppSettings.h"
#include "services/PermissionRequester.h"
#include "settings/GlassButton.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSwitch.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedAccessibilityTrust.h"
#include "support/SimulatedCalendarStore.h"
#include "support/SimulatedLocationServices.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

using namespace quorvel;
using Step = WelcomeView::Step;
using Status = PermissionRow::Status;

// The data tables below pass steps and row states as columns, which needs both types known to the
// meta-type system.
Q_DECLARE_METATYPE(WelcomeView::Step)
Q_DECLARE_METATYPE(PermissionRow::Status)

namespace {

// Animations play on the virtual clock for the length of one test.
struct PlayedAnimations {
    // Tied to a scope so that instant mode comes back on each way out, including a failed check or
    // an early return. Declared after the view has reached its starting step, it leaves that setup
    // instant.
    PlayedAnimations() { AnimationTicker::shared().setInstantAnimations(false); }
    ~PlayedAnimations() { AnimationTicker::shared().setInstantAnimations(true); }
};

// How far an animation from 0 to 1 has come `t` seconds in.
double progress(const Animation& animation, double t)
{
    // Starts at rest at 0 and aims at 1, so the result is a fraction that tests scale to an
    // offset, an opacity or a size. It can exceed 1 for a spring that overshoots.
    return AnimationCurve(animation, 0, 1, 0).sample(t).value;
}

// The step area is the window less 30 points each side.
constexpr double kStepWidth = 520 - 2 * 30;

} // namespace

class WelcomeViewTest : public QObject {
    Q_OBJECT

    test::SimulatedAccessibilityOptions options_;

    // Enough for tests that do not depend on accessibility options.
    static WelcomeView::Services services() { return WelcomeView::Services::shared(); }
    // Swaps in the test's own accessibility preferences so that Reduce Motion can be set per test,
    // along with the simulated trust. Callers declare a11y before the view, which therefore is
    // destroyed first.
    WelcomeView::Services services(AccessibilityPreferences& a11y) const
    {
        return {AppSettings::shared(), a11y, PermissionRequester::shared(), *onboardingPlatform().trust};
    }

private Q_SLOTS:
    void initTestCase()
    {
        onboardingPlatform();
        // Holds for the whole class; PlayedAnimations lifts it for one scope and puts it back.
        AnimationTicker::shared().setInstantAnimations(true);
    }
    // The ticker is shared with the other test classes in the executable, so it goes back to
    // playing animations.
    void cleanupTestCase() { AnimationTicker::shared().setInstantAnimations(false); }

    void returnWalksToTheEndAndFinishesOnce()
    {
        test::VirtualScheduler clock;
        int done = 0;
        WelcomeView view(services(), [&] { ++done; });
        view.show();
        QCOMPARE(view.size(), QSize(520, 560));
        QCOMPARE(view.step(), Step::welcome);
        // Both states are checked, since a hidden button that stayed enabled could still be
        // triggered from code or by a shortcut.
        QVERIFY(!view.backButton()->isVisible());
        QVERIFY(!view.backButton()->isEnabled());
        QCOMPARE(view.primaryButton()->text(), QStringLiteral("Continue"));

        // The key goes to the window itself, so this covers the default action and not a click on
        // the button. Three presses reach the last step and the fourth finishes.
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
        // Jumping ahead from the welcome step counts as going forward even over several steps, so
        // wentBack() must still be false and only the click may set it.
        view.go(from);
        QVERIFY(!view.wentBack());
        view.backButton()->click();
        QCOMPARE(view.step(), to);
        QVERIFY(view.wentBack());
        // Matters most for the row that leaves the last step, where the button read "Get Started"
        // before the click.
        QCOMPARE(view.primaryButton()->text(), QStringLiteral("Continue"));
    }

    // The arriving step comes from the trailing edge going forward and from the leading edge going
    // back, fading in, while the leaving one goes the other way, fading out; Reduce Motion only fades.
    void stepsSlideAndFade_data()
    {
        QTest::addColumn<Step>("from");
        QTest::addColumn<Step>("to");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("arrivingOffset");
        QTest::addColumn<double>("arrivingOpacity");
        QTest::addColumn<double>("leavingOffset");
        QTest::addColumn<double>("leavingOpacity"); // negative: gone

        // The spring the step change is expected to follow; the middle rows look at it 0.1 s in.
        const Animation spring = Animation::spring(0.3, 1.0);
        const double mid = progress(spring, 0.1);
        // 460, the distance an arriving step travels and a leaving one clears.
        const double w = kStepWidth;
        QTest::newRow("forward, start") << Step::welcome << Step::gesture << false << 0.0 << w << 0.0 << 0.0 << 1.0;
        // Both steps move by the same fraction, so they stay exactly 460 apart and their opacities
        // add up to 1. If mid were 0.6, the arriving step would be at 184 with opacity 0.6 and the
        // leaving one at -276 with 0.4.
        QTest::newRow("forward, middle") << Step::welcome << Step::gesture << false << 0.1 << (1 - mid) * w << mid
                                         << -mid * w << 1 - mid;
        // After 2 s the spring is at rest and the old step has been dropped. Its opacity of -1
        // selects the "gone" branch of the test, which never reads the leaving offset of 0.
        QTest::newRow("forward, end") << Step::permissions << Step::finish << false << 2.0 << 0.0 << 1.0 << 0.0 << -1.0;
        // Going back mirrors the signs: the new step starts at -460 and the old one moves towards
        // +460.
        QTest::newRow("back, start") << Step::finish << Step::permissions << false << 0.0 << -w << 0.0 << 0.0 << 1.0;
        QTest::newRow("back, middle") << Step::finish << Step::permissions << false << 0.1 << -(1 - mid) * w << mid
                                      << mid * w << 1 - mid;
        QTest::newRow("back, end") << Step::gesture << Step::welcome << false << 2.0 << 0.0 << 1.0 << 0.0 << -1.0;

        // Under Reduce Motion the offsets stay 0 from start to end and only the opacities follow a
        // curve.
        const double fade = progress(Motion::reduced(), 0.1);
        QTest::newRow("reduced forward, start") << Step::welcome << Step::gesture << true << 0.0 << 0.0 << 0.0 << 0.0 << 1.0;
        QTest::newRow("reduced forward, middle") << Step::welcome << Step::gesture << true << 0.1 << 0.0 << fade << 0.0
                                                 << 1 - fade;
        QTest::newRow("reduced back, middle") << Step::finish << Step::permissions << true << 0.1 << 0.0 << fade << 0.0
                                              << 1 - fade;
        QTest::newRow("reduced back, end") << Step::finish << Step::permissions << true << 0.25 << 0.0 << 1.0 << 0.0 << -1.0;
    }

    void stepsSlideAndFade()
    {
        QFETCH(Step, from);
        QFETCH(Step, to);
        QFETCH(bool, reduceMotion);
        QFETCH(double, at);
        QFETCH(double, arrivingOffset);
        QFETCH(double, arrivingOpacity);
        QFETCH(double, leavingOffset);
        QFETCH(double, leavingOpacity);
        test::VirtualScheduler clock;
        // Set before the preferences and the view are built, so the view starts out with the
        // option in force.
        options_.set(reduceMotion, false);
        AccessibilityPreferences a11y(options_);
        WelcomeView view(services(a11y), [] {});
        view.show();
        // Still instant here, so the starting step is fully in place and no earlier transition is
        // left on the stage.
        view.go(from);
        // Kept from before the change, because content() answers with the new step as soon as go()
        // has been called.
        QWidget* leaving = view.content();

        PlayedAnimations played;
        view.go(to);
        QWidget* arriving = view.content();
        QVERIFY(arriving != leaving);
        clock.advance(at + 1e-4); // the frame due at `at` included

        StepTransition* stage = view.stepTransition();
        QCOMPARE(stage->current(), arriving);
        const auto arrived = stage->look(arriving);
        QVERIFY(arrived);
        // Offsets run up to 460, opacities only from 0 to 1, hence the looser tolerance here than
        // on the next check.
        QVERIFY2(qAbs(arrived->offset - arrivingOffset) < 0.01, qPrintable(QString::number(arrived->offset)));
        QVERIFY2(qAbs(arrived->opacity - arrivingOpacity) < 1e-3, qPrintable(QString::number(arrived->opacity)));
        // look() has no answer for a widget that has left the stage, so a finished change is
        // checked by absence and the function returns before comparing positions.
        if (leavingOpacity < 0) {
            QVERIFY(!stage->look(leaving));
            QCOMPARE(stage->leavingCount(), 0);
            QVERIFY(!arriving->graphicsEffect() && !arriving->parentWidget()->graphicsEffect()); // drawn plainly again
            return;
        }
        const auto left = stage->look(leaving);
        QVERIFY(left);
        // Exactly one step is on its way out, since the jump to the starting step left none
        // behind.
        QCOMPARE(stage->leavingCount(), 1);
        QVERIFY2(qAbs(left->offset - leavingOffset) < 0.01, qPrintable(QString::number(left->offset)));
        QVERIFY2(qAbs(left->opacity - leavingOpacity) < 1e-3, qPrintable(QString::number(left->opacity)));
    }

    // Keys go to the window, not to a control of a step on its way out (Space would flip a switch
    // the user no longer sees).
    void theLeavingStepGivesUpTheKeyboard()
    {
        test::VirtualScheduler clock;
        options_.set(false, false);
        AccessibilityPreferences a11y(options_);
        WelcomeView view(services(a11y), [] {});
        view.show();
        // A widget reports focus only in the active window, so without this the hasFocus() check
        // below would fail.
        QApplication::setActiveWindow(&view);
        view.go(Step::finish);
        auto* toggle = view.content()->findChild<SettingsSwitch*>();
        QVERIFY(toggle);
        toggle->setFocus(Qt::TabFocusReason);
        QVERIFY(toggle->hasFocus());
        // The change has to take time: the old step and its switch must still exist while the keys
        // are sent.
        PlayedAnimations played;
        view.backButton()->click();
        QVERIFY(!toggle->hasFocus());
        // Focus must have moved to another widget and not simply been dropped, as the key presses
        // below need a receiver.
        QVERIFY(QApplication::focusWidget());
        const bool launchAtLogin = AppSettings::shared().launchAtLogin();
        // Space toggles a focused switch, so an unchanged setting shows that the key did not reach
        // the one on the leaving step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(AppSettings::shared().launchAtLogin(), launchAtLogin);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // still the default action
        // The click on the back button led to the permissions step, and Return moves forward from
        // there to the last one.
        QCOMPARE(view.step(), Step::finish);
    }

    // A second change while the first plays: the step that was arriving turns away from where it is,
    // the first one to leave is still on its way out, and all ends on the newest step alone.
    void aChangeDuringAChangeCarriesOn()
    {
        test::VirtualScheduler clock;
        options_.set(false, false);
        AccessibilityPreferences a11y(options_);
        WelcomeView view(services(a11y), [] {});
        view.show();
        PlayedAnimations played;
        view.go(Step::gesture);
        QWidget* gesture = view.content();
        clock.advance(0.05);
        const double before = view.stepTransition()->look(gesture)->offset;
        // Strictly between 0 and 460 proves that the first change is still running when the second
        // begins.
        QVERIFY(before > 0 && before < kStepWidth);
        view.backButton()->click();
        QCOMPARE(view.step(), Step::welcome);
        // The two are the first welcome step and the gesture step. Going back therefore brings in
        // a new welcome widget and does not turn the old one round.
        QCOMPARE(view.stepTransition()->leavingCount(), 2);
        // No time has passed since the click, so the offset must be the one read before it;
        // restarting from 0 or 460 would show here.
        QVERIFY(qAbs(view.stepTransition()->look(gesture)->offset - before) < 1e-9); // no jump
        // Long enough for both leaving steps to finish and be taken off the stage.
        clock.advance(2);
        QCOMPARE(view.stepTransition()->leavingCount(), 0);
        QCOMPARE(view.stepTransition()->current(), view.content());
        QCOMPARE(view.stepTransition()->look(view.content())->offset, 0.0);
        // The finished steps' content is gone once the event loop has turned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view.findChild<NotchGestureDemo*>());
    }

    // The current dot grows by a quarter and takes the tint on a spring; the old one shrinks back.
    // Under Reduce Motion the colour fades over and no dot grows.
    void dotsSpringToTheCurrentStep_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("newEmphasis");
        QTest::addColumn<double>("newScale");
        QTest::addColumn<double>("oldScale");
        // The dots' own spring, separate from the one that moves the steps.
        const Animation spring = Animation::spring(0.2, 0.85);
        // At the moment of the change nothing has moved yet: the old dot is still at 1.25 and the
        // new one at 1.
        QTest::newRow("at once") << false << 0.0 << 0.0 << 1.0 << 1.25;
        const double mid = progress(spring, 0.05);
        // The two sizes trade places along one curve. With a progress of 0.4 the new dot would be
        // at 1.1 and the old one at 1.15.
        QTest::newRow("under way") << false << 0.05 << mid << 1 + 0.25 * mid << 1.25 - 0.25 * mid;
        const double peak = progress(spring, 0.2);
        // The formulas are not clamped to the end values: a progress of 1.01 would give 1.2525 for
        // the new dot and 0.9975 for the old.
        QTest::newRow("just past the peak") << false << 0.2 << peak << 1 + 0.25 * peak << 1.25 - 0.25 * peak;
        QTest::newRow("at rest") << false << 1.0 << 1.0 << 1.25 << 1.0;
        const double fade = progress(Motion::reduced(), 0.1);
        // Only the emphasis, and with it the colour, follows the fade; both sizes stay at 1
        // throughout.
        QTest::newRow("reduced, under way") << true << 0.1 << fade << 1.0 << 1.0;
        QTest::newRow("reduced, at rest") << true << 0.2 << 1.0 << 1.0 << 1.0;
    }

    void dotsSpringToTheCurrentStep()
    {
        QFETCH(bool, reduceMotion);
        QFETCH(double, at);
        QFETCH(double, newEmphasis);
        QFETCH(double, newScale);
        QFETCH(double, oldScale);
        test::VirtualScheduler clock;
        options_.set(reduceMotion, false);
        AccessibilityPreferences a11y(options_);
        WelcomeView view(services(a11y), [] {});
        view.show();
        ProgressDots* dots = view.findChild<ProgressDots*>();
        QVERIFY(dots);
        // The first dot is enlarged from the outset, as the old scale in the table presumes. Under
        // Reduce Motion it is not.
        if (!reduceMotion)
            QCOMPARE(dots->scale(0), 1.25);
        PlayedAnimations played;
        QTest::keyClick(&view, Qt::Key_Return);
        clock.advance(at + 1e-4);
        QVERIFY2(qAbs(dots->emphasis(1) - newEmphasis) < 1e-6, qPrintable(QString::number(dots->emphasis(1))));
        // The tint passes from one dot to the other, so their emphases always add up to 1 while
        // the change plays.
        QVERIFY(qAbs(dots->emphasis(0) - (1 - newEmphasis)) < 1e-6);
        QVERIFY(qAbs(dots->scale(1) - newScale) < 1e-6);
        QVERIFY(qAbs(dots->scale(0) - oldScale) < 1e-6);
        // The dots of steps not involved must neither grow nor take any tint.
        QCOMPARE(dots->scale(2), 1.0);
        QCOMPARE(dots->emphasis(3), 0.0);
    }

    // "Liquid Glass" on the last step turns the primary button solid at once and moves the cards and
    // the window background over with the content spring.
    void theFinishStepsGlassSwitchTurnsEverythingSolid()
    {
        test::VirtualScheduler clock;
        options_.set(false, false);
        AccessibilityPreferences a11y(options_);
        AppSettings& settings = AppSettings::shared();
        // Ends on true by way of false, so the setting really changes and the transition starts
        // from full glass.
        settings.setUseGlass(false);
        settings.setUseGlass(true);
        WelcomeView view(services(a11y), [] {});
        view.show();
        view.go(Step::finish);
        const auto rows = view.content()->findChildren<SettingsRow*>();
        // The row is found by its title, as the step holds several rows and their order should not
        // matter here.
        const auto glassRow = std::find_if(rows.cbegin(), rows.cend(),
                                           [](SettingsRow* row) { return row->title() == QStringLiteral("Liquid Glass"); });
        QVERIFY(glassRow != rows.cend());
        auto* toggle = qobject_cast<SettingsSwitch*>((*glassRow)->control());
        // A switch that started unchecked would make the click turn glass on, and the checks below
        // would test the wrong direction.
        QVERIFY(toggle && toggle->isChecked());
        QCOMPARE(view.primaryButton()->look(), ButtonLook::glassProminent);

        PlayedAnimations played;
        toggle->click();
        QCOMPARE(settings.useGlass(), false);
        // The button changes its look without waiting for the clock, unlike the amount checked
        // next.
        QCOMPARE(view.primaryButton()->look(), ButtonLook::borderedProminent);
        const GlassTransition& glass = GlassTransition::of(settings);
        QVERIFY(glass.isChanging());
        clock.advance(0.1 + 1e-4);
        // The amount runs from 1 down to 0, so it is 1 less the spring's progress after 0.1 s.
        QVERIFY(qAbs(glass.amount() - (1 - progress(Animation::spring(0.3, 1.0), 0.1))) < 1e-9);
        clock.advance(2);
        QCOMPARE(glass.amount(), 0.0);
        // Animations are still being played here, so the jump to 1 comes from how the setting was
        // changed and not from instant mode. It also leaves glass on for later tests.
        settings.setUseGlass(true);
        QCOMPARE(glass.amount(), 1.0); // a change from elsewhere shows at once
    }

    void calendarRow_data()
    {
        // The numbers are raw authorization values that the test casts to the platform's
        // enumeration. Write-only access, 4, is not enough for the row, so it is shown as
        // undecided and can be asked for again.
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
        // The simulated store is changed first, then the requester rereads it, and the card is
        // built last, so the row shows the state it finds on creation.
        onboardingPlatform().calendar->status = platform::EventAuthorizationStatus(status);
        PermissionRequester::shared().refresh();
        OnboardingPermissions card(AppSettings::shared(), PermissionRequester::shared(), *onboardingPlatform().trust);
        QCOMPARE(card.calendarRow()->status(), shown);
        // The button is null when there is nothing to grant, which holds for a denial as well as
        // for a permission already given.
        QCOMPARE(card.calendarRow()->button() != nullptr, offersGrant);
        if (offersGrant)
            QCOMPARE(card.calendarRow()->button()->text(), QStringLiteral("Grant\u2026"));
        // Asks for the wording directly by status; only a denial puts "Denied." at the front of
        // the explanation.
        const auto state = card.calendarState(platform::EventAuthorizationStatus(status));
        QCOMPARE(state.rationale.startsWith(QStringLiteral("Denied.")), deniedText);
    }

    void locationRowFollowsThePublishedStatus()
    {
        // Built before the status changes, unlike in the calendar test, so the row has to follow
        // each refresh while the card exists.
        OnboardingPermissions card(AppSettings::shared(), PermissionRequester::shared(), *onboardingPlatform().trust);
        onboardingPlatform().location->setAuthorizationStatus(platform::LocationAuthorizationStatus::authorizedAlways);
        PermissionRequester::shared().refresh();
        QCOMPARE(card.locationRow()->status(), Status::granted);
        onboardingPlatform().location->setAuthorizationStatus(platform::LocationAuthorizationStatus::denied);
        PermissionRequester::shared().refresh();
        QCOMPARE(card.locationRow()->status(), Status::denied);
        QVERIFY(!card.locationRow()->button());
        // Puts the shared platform back to undecided and publishes it, so later tests do not
        // inherit the denial.
        onboardingPlatform().location->setAuthorizationStatus(platform::LocationAuthorizationStatus::notDetermined);
        PermissionRequester::shared().refresh();
    }

    void anAccessibilityGrantShowsWithinTwoSecondsWhileOnScreen()
    {
        test::VirtualScheduler clock;
        // Set before the card is built, so the row starts out without the grant.
        onboardingPlatform().trust->trusted = false;
        OnboardingPermissions card(AppSettings::shared(), PermissionRequester::shared(), *onboardingPlatform().trust);
        card.show();
        QCOMPARE(card.accessibilityRow()->status(), Status::notDetermined);
        onboardingPlatform().trust->trusted = true;
        // No refresh is requested, so the row can only learn of the grant by looking again. At
        // 1.99 s it has not yet done so, and the next step completes the 2 s.
        clock.advance(1.99);
        QCOMPARE(card.accessibilityRow()->status(), Status::notDetermined);
        clock.advance(0.01);
        QCOMPARE(card.accessibilityRow()->status(), Status::granted);

        // Off screen it stops looking.
        card.hide();
        // The grant is withdrawn while the card is hidden. Four seconds would cover two more
        // looks, so a row that still says granted shows that they have stopped.
        onboardingPlatform().trust->trusted = false;
        clock.advance(4);
        QCOMPARE(card.accessibilityRow()->status(), Status::granted);
    }
};

QUORVEL_TEST(WelcomeViewTest)
#include "tst_WelcomeView.moc"
