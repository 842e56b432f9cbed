/*
 * Launches an AppDelegate on simulated services and checks when six of them are constructed. A
 * factory placed in the registry for a service adds a name to a shared list as it runs. The
 * launchCompleted handler copies that list, so the test can compare what existed at completion
 * with what exists once the start bound has passed. The factories must be installed before the
 * delegate launches, which holds because QTest runs initTestCase before the test slot.
 */
#include "app/AppDelegate.h"
#include "foundation/ApplicationVersion.h"
#include "platform/AudioHardware.h"
#include "platform/CalendarStore.h"
#include "platform/LocationServices.h"
#include "platform/NetworkSession.h"
#include "platform/Platform.h"
#include "platform/PowerSources.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "preferences/AppSettings.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedCalendarStore.h"
#include "support/SimulatedLocationServices.h"
#include "support/SimulatedNetworkSession.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedPowerSources.h"
#include "support/SimulatedScreens.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QStringList>
#include <QTest>

using namespace quorvel;

// The program loads the backends module the first time one of its backends is made, and the workspace
// reads the mount table when made: both must wait for the panel's first frame. This area has a
// process of its own, so no earlier test made them.
class BackendsWaitForTheFirstFrameTest : public QObject {
    Q_OBJECT

    QStringList made_;

    template <typename Service, typename Backend>
    void recordWhenMade(const QString& name)
    {
        // The name is captured by value because the caller's temporary string is gone by the time
        // the factory runs. The explicit return type is needed since make_unique yields a pointer
        // to Backend, not to Service.
        platform::Registry<Service>::installOnFirstUse([this, name]() -> std::unique_ptr<Service> {
            made_ << name;
            return std::make_unique<Backend>();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        const test::SimulatedPlatform platform = test::SimulatedPlatform::install();
        platform.screens->setScreens({test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080))});
        recordWhenMade<platform::AudioHardware, test::SimulatedAudioHardware>(QStringLiteral("sound"));
        recordWhenMade<platform::PowerSources, test::SimulatedPowerSources>(QStringLiteral("power"));
        recordWhenMade<platform::NetworkSession, test::SimulatedNetworkSession>(QStringLiteral("network"));
        recordWhenMade<platform::LocationServices, test::SimulatedLocationServices>(QStringLiteral("location"));
        recordWhenMade<platform::CalendarStore, test::SimulatedCalendarStore>(QStringLiteral("calendar"));
        recordWhenMade<platform::Workspace, test::SimulatedWorkspace>(QStringLiteral("workspace"));
    }

    void noneIsMadeBeforeTheLaunchCompletesAndEachIsMadeAfter()
    {
        test::VirtualScheduler clock;
        AppSettings& settings = AppSettings::shared();
        settings.setHasSeenWelcome(true);
        settings.setLastSeenVersion(applicationVersion());
        for (auto set : {&AppSettings::setShowMedia, &AppSettings::setShowCalendar, &AppSettings::setShowWeather,
                         &AppSettings::setShowHUD, &AppSettings::setShowBattery, &AppSettings::setShowDeviceEvents})
            (settings.*set)(true);

        AppDelegate app;
        // Starts as a marker rather than empty: if the signal never came, an empty list would pass
        // the comparison below.
        QStringList madeAtCompletion{QStringLiteral("(not completed)")};
        // Connected before the launch starts, so a completion signalled from inside that call is
        // caught too.
        connect(&app, &AppDelegate::launchCompleted, this, [&] { madeAtCompletion = made_; });
        app.applicationDidFinishLaunching();
        QCoreApplication::processEvents();
        clock.advance(AppDelegate::servicesStartBound);
        QVERIFY(app.isLaunchComplete());

        QCOMPARE(madeAtCompletion, QStringList());
        // Sorting leaves the order of creation out of the check, but a backend made twice would
        // still show up as a duplicate and fail.
        made_.sort();
        QCOMPARE(made_, (QStringList{"calendar", "location", "network", "power", "sound", "workspace"}));
        app.applicationWillTerminate();
    }
};

QUORVEL_TEST(BackendsWaitForTheFirstFrameTest)
#include "tst_BackendsWaitForTheFirstFrame.moc"
