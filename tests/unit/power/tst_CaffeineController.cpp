/*
 * Checks how CaffeineController turns toggles into power assertions, using a simulated assertion
 * store and a log that keeps its lines. The controller is off, starting or active, and a toggle
 * means something different in each: ask, take the request back, or release. By default the store
 * answers a request at once; with `answerLater` set, a request stays open until answer() is
 * called. Whatever the order of toggles and answers, no granted assertion may remain held without
 * an active controller.
 */
#include "platform/Platform.h"
#include "services/CaffeineController.h"
#include "support/CapturingLog.h"
#include "support/SimulatedPowerAssertions.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using Assertions = test::SimulatedPowerAssertions;

class CaffeineControllerTest : public QObject {
    Q_OBJECT

    Assertions* assertions = nullptr;
    test::CapturingLog* log = nullptr;

private Q_SLOTS:
    // Both fakes are replaced before each test and data row, so recorded creations, releases and
    // log lines start empty. The two pointers do not own what they point at.
    void init()
    {
        assertions = platform::install<platform::PowerAssertions>(std::make_unique<Assertions>());
        log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
    }

    void turningOnHoldsOneDisplaySleepAssertion()
    {
        CaffeineController caffeine;
        QSignalSpy active(&caffeine, &CaffeineController::isActiveChanged);
        caffeine.toggle();

        QVERIFY(caffeine.isActive());
        QCOMPARE(active.count(), 1);
        QCOMPARE(caffeine.until(), std::nullopt);
        const Assertions::Creation expected{platform::PowerAssertionType::preventUserIdleDisplaySleep,
                                            platform::PowerAssertionLevel::on, "Quorvel is keeping this computer awake"};
        // The whole list is compared, so a second request or another type, level or name would
        // fail here.
        QCOMPARE(assertions->creations, QList<Assertions::Creation>{expected});
        QCOMPARE(assertions->held.size(), 1);
        QVERIFY(log->lines.isEmpty());
    }

    void twoTogglesReleaseTheAssertion()
    {
        CaffeineController caffeine;
        caffeine.toggle();
        // Taken before the next toggle, which empties `held`; the id is needed afterwards to show
        // that exactly this assertion was released.
        const platform::PowerAssertionID held = assertions->held.value(0);
        caffeine.toggle();

        QVERIFY(!caffeine.isActive());
        QVERIFY(assertions->held.isEmpty());
        QCOMPARE(assertions->releases, QList<platform::PowerAssertionID>{held});

        caffeine.toggle(); // and on again with a fresh assertion
        QVERIFY(caffeine.isActive());
        QCOMPARE(assertions->held.size(), 1);
    }

    void aRefusedAssertionIsLoggedAndLeavesKeepAwakeOff_data()
    {
        QTest::addColumn<platform::PowerStatus>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("unsupported") << platform::powerStatus::unsupported
                                     << "Quorvel: could not create a power assertion (status -536870201).";
        QTest::newRow("not permitted") << platform::powerStatus::notPermitted
                                       << "Quorvel: could not create a power assertion (status -536870174).";
        // The other two codes are negative. A positive one must count as a refusal too, and is
        // logged as a plain decimal number.
        QTest::newRow("positive code") << platform::PowerStatus(5) << "Quorvel: could not create a power assertion (status 5).";
    }

    void aRefusedAssertionIsLoggedAndLeavesKeepAwakeOff()
    {
        QFETCH(platform::PowerStatus, status);
        QFETCH(QString, line);
        CaffeineController caffeine;
        QSignalSpy active(&caffeine, &CaffeineController::isActiveChanged);
        // Set before the toggle, because the store answers within it.
        assertions->refuseWith = status;

        caffeine.toggle();

        QVERIFY(!caffeine.isActive());
        // The signal must not fire at all, so the controller may not turn active first and fall
        // back when refused.
        QVERIFY(active.isEmpty());
        QCOMPARE(log->lines, QStringList{line});

        // Nothing is held, so the next toggle asks again rather than releasing.
        assertions->refuseWith.reset();
        caffeine.toggle();
        QVERIFY(caffeine.isActive());
        QVERIFY(assertions->releases.isEmpty());
    }

    void keepAwakeIsOnOnlyOnceTheSystemGrantsIt()
    {
        assertions->answerLater = true;
        CaffeineController caffeine;
        caffeine.toggle();
        QVERIFY(caffeine.isStarting());
        QVERIFY(!caffeine.isActive());

        // Until this answer the controller is only starting; the grant moves it to active in one
        // step.
        assertions->answer();
        QVERIFY(!caffeine.isStarting());
        QVERIFY(caffeine.isActive());
        QCOMPARE(assertions->held.size(), 1);
    }

    // Toggled off before the system answered: whatever it grants then is given back, not shown.
    void aToggleBeforeTheAnswerTakesTheRequestBack()
    {
        assertions->answerLater = true;
        CaffeineController caffeine;
        QSignalSpy active(&caffeine, &CaffeineController::isActiveChanged);
        caffeine.toggle();
        // A toggle while starting cancels the wait instead of sending a second request. The first
        // request is still open in the store, so its answer will arrive later.
        caffeine.toggle();
        QVERIFY(!caffeine.isStarting());

        // The late grant is released straight away: one release, nothing held, and no activation
        // signalled.
        assertions->answer();
        QVERIFY(!caffeine.isActive());
        QVERIFY(active.isEmpty());
        QVERIFY(assertions->held.isEmpty());
        QCOMPARE(assertions->releases.size(), 1);

        // On, off, on again while the first answer is still out: only the latest request counts.
        caffeine.toggle();
        caffeine.toggle();
        caffeine.toggle();
        // Two requests are open, from the first and third toggles. This answers the older one,
        // which was taken back, so its assertion is returned and the controller goes on waiting
        // for the newer.
        assertions->answer();
        QVERIFY(!caffeine.isActive());
        QVERIFY(caffeine.isStarting());
        // Answers the newer request. One assertion held, not two, confirms that the older grant
        // was returned.
        assertions->answer();
        QVERIFY(caffeine.isActive());
        QCOMPARE(assertions->held.size(), 1);
    }

    void aRefusalAnsweredAfterTheRequestWasTakenBackIsNotLogged()
    {
        assertions->answerLater = true;
        assertions->refuseWith = platform::powerStatus::notPermitted;
        CaffeineController caffeine;
        caffeine.toggle();
        caffeine.toggle();
        // The user has already turned keep-awake off, so a refusal of that abandoned request is of
        // no interest and must leave no line in the log.
        assertions->answer();
        QVERIFY(log->lines.isEmpty());
        QVERIFY(!caffeine.isActive());
    }

    void anAnswerAfterTheControllerIsGoneIsGivenBack()
    {
        assertions->answerLater = true;
        auto caffeine = std::make_unique<CaffeineController>();
        caffeine->toggle();
        // Destroyed with its request still open. The answer must not reach the dead controller,
        // yet the assertion it grants still has to be released, or the display would be kept awake
        // with nobody left to let go.
        caffeine.reset();
        assertions->answer();
        QVERIFY(assertions->held.isEmpty());
    }

    void releasingTheControllerReleasesTheAssertionAndTheNextOneStartsOff()
    {
        auto caffeine = std::make_unique<CaffeineController>();
        caffeine->toggle();
        QCOMPARE(assertions->held.size(), 1);
        // Destruction alone releases the assertion; no toggle off is needed first.
        caffeine.reset();
        QVERIFY(assertions->held.isEmpty());

        CaffeineController relaunched;
        QVERIFY(!relaunched.isActive());
        // Still the one creation from the first controller: constructing another neither asks for
        // an assertion nor restores the earlier state.
        QCOMPARE(assertions->creations.size(), 1);
    }
};

QUORVEL_TEST(CaffeineControllerTest)
#include "tst_CaffeineController.moc"
