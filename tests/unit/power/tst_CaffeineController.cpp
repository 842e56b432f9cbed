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
                                            platform::PowerAssertionLevel::on, "Quorvel is keeping this Mac awake"};
        QCOMPARE(assertions->creations, QList<Assertions::Creation>{expected});
        QCOMPARE(assertions->held.size(), 1);
        QVERIFY(log->lines.isEmpty());
    }

    void twoTogglesReleaseTheAssertion()
    {
        CaffeineController caffeine;
        caffeine.toggle();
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
        QTest::newRow("positive code") << platform::PowerStatus(5) << "Quorvel: could not create a power assertion (status 5).";
    }

    void aRefusedAssertionIsLoggedAndLeavesKeepAwakeOff()
    {
        QFETCH(platform::PowerStatus, status);
        QFETCH(QString, line);
        CaffeineController caffeine;
        QSignalSpy active(&caffeine, &CaffeineController::isActiveChanged);
        assertions->refuseWith = status;

        caffeine.toggle();

        QVERIFY(!caffeine.isActive());
        QVERIFY(active.isEmpty());
        QCOMPARE(log->lines, QStringList{line});

        // Nothing is held, so the next toggle asks again rather than releasing.
        assertions->refuseWith.reset();
        caffeine.toggle();
        QVERIFY(caffeine.isActive());
        QVERIFY(assertions->releases.isEmpty());
    }

    void releasingTheControllerReleasesTheAssertionAndTheNextOneStartsOff()
    {
        auto caffeine = std::make_unique<CaffeineController>();
        caffeine->toggle();
        QCOMPARE(assertions->held.size(), 1);
        caffeine.reset();
        QVERIFY(assertions->held.isEmpty());

        CaffeineController relaunched;
        QVERIFY(!relaunched.isActive());
        QCOMPARE(assertions->creations.size(), 1);
    }
};

QUORVEL_TEST(CaffeineControllerTest)
#include "tst_CaffeineController.moc"
