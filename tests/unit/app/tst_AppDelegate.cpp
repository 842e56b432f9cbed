/*
 * Drives a whole AppDelegate through launch, first frame, auxiliary windows and shutdown on
 * simulated platform services, with a VirtualScheduler in place of real time. The services are
 * installed once for the class, and each launching test creates its clock before its AppDelegate,
 * so the clock is destroyed last. Settings and simulated services are shared between tests: init
 * resets two settings, and the tests set or restore the rest themselves. Virtual delays pass
 * through the clock, while window exposure needs real events, so some tests combine both. The
 * tests at the end check the release-note rules without launching anything.
 */
#include "app/AppDelegate.h"
#include "app/AuxiliaryWindow.h"
#include "design/NotchFont.h"
#include "design/Typography.h"
#include "foundation/ApplicationVersion.h"
#include "notch/NotchPanel.h"
#include "notch/NotchViewModel.h"
#include "notch/NotchWindowController.h"
#include "notch/PassthroughHostingView.h"
#include "notch/surface/NotchRootView.h"
#include "onboarding/WhatsNew.h"
#include "platform/AccessibilityDisplayOptions.h"
#include "platform/ApplicationShell.h"
#include "platform/GlobalHotKeys.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "platform/WindowShaper.h"
#include "preferences/AppSettings.h"
#include "services/BatteryMonitor.h"
#include "services/BrightnessMonitor.h"
#include "services/CalendarModel.h"
#include "services/ClipboardManager.h"
#include "services/WeatherProvider.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedApplicationShell.h"
#include "support/SimulatedCalendarStore.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/SimulatedLoginItem.h"
#include "support/SimulatedPasteboard.h"
#include "support/SimulatedPowerSources.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedScreens.h"
#include "support/SimulatedWindowShaper.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace quorvel;

namespace {
// Counts the launch's note that the panel's content was drawn unseen, while it lives.
class WarmUpNotes {
public:
    WarmUpNotes()
        : previous_(qInstallMessageHandler(&WarmUpNotes::note))
    {
        count = 0;
        // The note is a debug message, so its category must be enabled or the message could be
        // filtered out before it reaches the handler.
        QLoggingCategory::setFilterRules(QStringLiteral("quorvel.app.debug=true"));
    }
    ~WarmUpNotes()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous_);
    }
    WarmUpNotes(const WarmUpNotes&) = delete;
    WarmUpNotes& operator=(const WarmUpNotes&) = delete;

    // Static because a Qt message handler is a plain function with no object to count in. Each
    // construction sets it back to zero, so only one counter should live at a time.
    static inline int count = 0;

private:
    // Matches the text of the message exactly, so rewording the note in the program means changing
    // it here too. Other messages are not passed on to the previous handler while the counter
    // lives.
    static void note(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (message == u"panel content warmed up")
            ++count;
    }

    QtMessageHandler previous_;
};
} // namespace

class AppDelegateTest : public QObject {
    Q_OBJECT

    test::SimulatedApplicationShell* shell_ = nullptr;
    // These pointers are borrowed from the installed platform and not owned. What a test sets
    // through them is still there for the next test unless it is put back.
    test::SimulatedScreens* screens_ = nullptr;
    test::SimulatedPasteboard* pasteboard_ = nullptr;
    test::SimulatedPowerSources* power_ = nullptr;
    test::SimulatedCalendarStore* calendar_ = nullptr;

    // Also marks the welcome as seen and the running version as recorded, so neither window is due
    // and the launch can be watched on its own. The module switches stay on for later tests, as
    // init does not reset them.
    static void everyModuleOn()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setHasSeenWelcome(true);
        settings.setLastSeenVersion(applicationVersion());
        settings.setShowMedia(true);
        settings.setShowShelf(true);
        settings.setShowTimer(true);
        settings.setShowClipboard(true);
        settings.setShowCalendar(true);
        settings.setShowWeather(true);
        settings.setShowHUD(true);
        settings.setShowBattery(true);
        settings.setShowDeviceEvents(true);
    }

    // The panel's first expose, delivered by the window system, then the work queued behind it.
    static bool firstFrameDelivered(test::VirtualScheduler& clock, const AppDelegate& app)
    {
        QCoreApplication::processEvents();
        // Advances by zero seconds, so calling this again and again from QTRY_VERIFY does not
        // bring the start bound any nearer. A true result therefore comes from the delivered frame
        // and not from the time limit.
        clock.runUntilIdle();
        return app.isLaunchComplete();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test calls initTestCase before the first init, so the simulated backends are in place
        // before init creates the shared settings. The struct itself may go out of scope, as the
        // services it points to last for the process.
        const test::SimulatedPlatform platform = test::SimulatedPlatform::install();
        shell_ = platform.shell;
        screens_ = platform.screens;
        pasteboard_ = platform.pasteboard;
        power_ = platform.power;
        calendar_ = platform.calendar;
        // The screen that the tests start from; a test that changes the screens has to set this
        // one again.
        screens_->setScreens({test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080))});
    }

    void init()
    {
        // Puts each test in the state of a first launch, which makes the welcome due. Tests about
        // anything else mark it as seen before they launch.
        AppSettings::shared().setHasSeenWelcome(false);
        AppSettings::shared().setLastSeenVersion(QString());
    }

    void firstLaunchShowsTheWelcomeHalfASecondLaterAndClosingItCountsAsDone()
    {
        test::VirtualScheduler clock;
        AppDelegate app;
        app.applicationDidFinishLaunching();
        QCOMPARE(shell_->policy, platform::ActivationPolicy::accessory);
        QVERIFY(app.notchController()->panel()->isVisible());
        // The two steps bracket the delay: nothing may show at 0.49 seconds, and the window must
        // be there at 0.5.
        clock.advance(0.49);
        QVERIFY(!app.welcomeWindow());
        clock.advance(0.01);
        QVERIFY(app.welcomeWindow() && app.welcomeWindow()->isVisible());
        QCOMPARE(app.welcomeWindow()->windowTitle(), QStringLiteral("Welcome to Quorvel"));
        QCOMPARE(shell_->policy, platform::ActivationPolicy::regular);
        QVERIFY(!app.whatsNewWindow());
        // Waits in real time, because showing on screen depends on the window system and advancing
        // the virtual clock cannot bring it about.
        QTRY_VERIFY(app.welcomeWindow()->wasOnScreen());

        app.welcomeWindow()->close();
        QVERIFY(AppSettings::shared().hasSeenWelcome());
        QCOMPARE(AppSettings::shared().lastSeenVersion(), applicationVersion());
        // The policy is compared only after the main-queue work due at this moment has run,
        // because the switch back need not happen inside close() itself.
        clock.runUntilIdle();
        QCOMPARE(shell_->policy, platform::ActivationPolicy::accessory);
        app.applicationWillTerminate();
    }

    void launchWithoutADueNoteRecordsTheVersionAtOnce()
    {
        test::VirtualScheduler clock;
        AppSettings::shared().setHasSeenWelcome(true);
        AppSettings::shared().setLastSeenVersion(applicationVersion());
        AppDelegate app;
        app.applicationDidFinishLaunching();
        QCOMPARE(AppSettings::shared().lastSeenVersion(), applicationVersion());
        // One second is twice the delay after which the other tests find a welcome or a note, so a
        // window that was wrongly due would be showing by now.
        clock.advance(1);
        QVERIFY(!app.welcomeWindow());
        QVERIFY(!app.whatsNewWindow());
    }

    void anUpdateShowsTheNoteOnceAndDismissingRecordsTheVersion()
    {
        test::VirtualScheduler clock;
        AppSettings::shared().setHasSeenWelcome(true);
        AppSettings::shared().setLastSeenVersion(QStringLiteral("0.8.5"));
        AppDelegate app;
        app.applicationDidFinishLaunching();
        // The launch must leave the old version in place while the note is still to be shown. If
        // it were overwritten here, a program that ended within the half second would not show the
        // note next time.
        QCOMPARE(AppSettings::shared().lastSeenVersion(), QStringLiteral("0.8.5"));
        clock.advance(0.5);
        QVERIFY(app.whatsNewWindow() && app.whatsNewWindow()->isVisible());
        QCOMPARE(app.whatsNewWindow()->windowTitle(), QStringLiteral("What's New"));
        app.finishWhatsNew();
        QVERIFY(!app.whatsNewWindow()->isVisible());
        QCOMPARE(AppSettings::shared().lastSeenVersion(), applicationVersion());
        // Asks the question the next launch would ask, now with the recorded version, and expects
        // no second showing.
        QVERIFY(!WhatsNew::shouldPresent(AppSettings::shared().lastSeenVersion(), true));
    }

    void theLastVisibleWindowRestoresTheAccessoryPolicy()
    {
        test::VirtualScheduler clock;
        AppDelegate app;
        app.applicationDidFinishLaunching();
        clock.advance(0.5); // the welcome window
        // Opens a second window beside the welcome, so that closing one of them leaves the other
        // to hold the regular policy.
        app.showSettings();
        AuxiliaryWindow* settings = app.settingsWindow();
        QCOMPARE(settings->windowTitle(), QStringLiteral("Quorvel Settings"));
        settings->close();
        clock.runUntilIdle();
        QCOMPARE(shell_->policy, platform::ActivationPolicy::regular); // welcome still shows
        app.welcomeWindow()->close();
        clock.runUntilIdle();
        QCOMPARE(shell_->policy, platform::ActivationPolicy::accessory);
        app.showSettings();
        QCOMPARE(app.settingsWindow(), settings); // reused, not rebuilt
    }

    void aBurstOfScreenChangesMeasuresOnce()
    {
        test::VirtualScheduler clock;
        AppSettings::shared().setHasSeenWelcome(true);
        AppDelegate app;
        app.applicationDidFinishLaunching();
        int measured = 0;
        connect(app.viewModel(), &NotchViewModel::metricsChanged, this, [&] { ++measured; });
        const auto wide = test::SimulatedScreens::plain(QRectF(0, 0, 2560, 1440));
        // The changes come at 0, 0.1 and 0.2 seconds, and each restarts the wait of 0.2. Nothing
        // is measured at 0.39, and one measurement has happened by 0.41. A wait counted from the
        // first change would already have fired at 0.2.
        screens_->setScreens({wide});
        clock.advance(0.1);
        screens_->setScreens({wide});
        clock.advance(0.1);
        screens_->setScreens({wide});
        clock.advance(0.19);
        QCOMPARE(measured, 0);
        clock.advance(0.02);
        QCOMPARE(measured, 1);
        // The panel is centred at the top of the new screen: half of 2560 is 1280, less half the
        // panel's width of 800 gives a left edge of 880.
        QCOMPARE(app.notchController()->panel()->geometry(), QRect(1280 - 400, 0, 800, 268));
        // Restores the shared screen for the tests that follow, and lets the resulting measurement
        // run while this program still exists.
        screens_->setScreens({test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080))});
        clock.advance(0.2);
    }

    // At rest the program wakes only for the clipboard's change count, the battery scan, the slow
    // calendar and weather refreshes and, as this simulated display has a backlight, the brightness
    // poll; nothing the open panel started keeps ticking once it is closed.
    void theIdleProgramRunsOnlyItsDescribedTimers()
    {
        test::VirtualScheduler clock;
        everyModuleOn();
        // With access granted, the calendar's refresh timer belongs to the expected set. The store
        // is shared, so the status is put back at the end of the test.
        calendar_->status = platform::EventAuthorizationStatus::fullAccess;
        AppDelegate app;
        QSignalSpy completed(&app, &AppDelegate::launchCompleted);
        app.applicationDidFinishLaunching();
        QVERIFY(app.notchController()->panel()->isVisible());
        QVERIFY(!app.viewModel()->servicesStarted());
        // Before the first frame the program may not have a single repeating timer, as the
        // services that own them have not started.
        QVERIFY(clock.repeatingIntervals().isEmpty());
        QCOMPARE(completed.count(), 0);
        QTRY_VERIFY(firstFrameDelivered(clock, app));
        QVERIFY(app.viewModel()->servicesStarted());
        QVERIFY(app.trayIcon());

        // Compared with a list sorted by length, so these must stand from shortest to longest.
        // Changing an interval in the program can mean reordering them here.
        const QList<double> described{BrightnessMonitor::pollInterval, ClipboardManager::pollInterval, BatteryMonitor::refreshIntervalSeconds,
                                      CalendarModel::refreshIntervalSeconds, WeatherProvider::refreshInterval};
        clock.drainBackground(); // the calendar's access answer
        clock.advance(5);
        QCOMPARE(clock.repeatingIntervals(), described);
        QCOMPARE(completed.count(), 1); // the bound that passed since completes nothing again

        NotchViewModel& model = *app.viewModel();
        model.hoverChanged(true);
        // One second in steps of a sixtieth, with real events handled between them, so that timers
        // and window events take turns as they do in a running program. A single large step would
        // run all the timers before any event.
        for (int frame = 0; frame < 60; ++frame) {
            clock.advance(1.0 / 60);
            QCoreApplication::processEvents();
        }
        QVERIFY(model.panelState().isExpanded());
        model.hoverChanged(false);
        for (int frame = 0; frame < 120; ++frame) {
            clock.advance(1.0 / 60);
            QCoreApplication::processEvents();
        }
        QVERIFY(!model.panelState().isExpanded());
        // Leaves time for delayed work to end after the panel has closed. The list compared next
        // must match exactly, so one timer left behind by the open panel fails the test.
        clock.advance(5);
        QCOMPARE(clock.repeatingIntervals(), described);
        app.applicationWillTerminate();
        calendar_->status = platform::EventAuthorizationStatus::notDetermined;
    }

    // The panel's content is drawn once unseen a moment after the launch, unless an opening drew it.
    void thePanelsContentIsWarmedUpOnceUnlessAnOpeningCameFirst_data()
    {
        QTest::addColumn<bool>("openFirst");
        QTest::newRow("left alone") << false;
        QTest::newRow("opened at once") << true;
    }

    void thePanelsContentIsWarmedUpOnceUnlessAnOpeningCameFirst()
    {
        QFETCH(bool, openFirst);
        test::VirtualScheduler clock;
        everyModuleOn();
        // Has to exist before the program launches, so that a note logged too early is counted as
        // well.
        const WarmUpNotes notes;
        AppDelegate app;
        app.applicationDidFinishLaunching();
        // Completes the launch by reaching the time limit, without handling window events, so the
        // moment from which the warm-up delay counts is known exactly.
        clock.advance(AppDelegate::servicesStartBound);
        QVERIFY(app.isLaunchComplete());
        if (openFirst) {
            app.viewModel()->hoverChanged(true);
            clock.advance(0.5);
            QVERIFY(app.notchController()->rootView()->expandedContent());
        }
        // The opened row has already used 0.5 seconds of the delay, so that is subtracted. Both
        // rows now stand 0.01 seconds before the warm-up is due.
        clock.advance(AppDelegate::panelWarmUpDelay - 0.01 - (openFirst ? 0.5 : 0));
        QCOMPARE(WarmUpNotes::count, 0);
        clock.advance(0.01);
        QCOMPARE(WarmUpNotes::count, openFirst ? 0 : 1);
        // Waits well beyond the delay to show that the drawing is neither repeated nor merely late
        // in the row where the panel was opened.
        clock.advance(5);
        QCOMPARE(WarmUpNotes::count, openFirst ? 0 : 1);
        app.applicationWillTerminate();
    }

    // A window that never gets exposed still gets its services, a moment later.
    void theServicesStartWithinTheirBoundWithoutAFrame()
    {
        test::VirtualScheduler clock;
        everyModuleOn();
        AppDelegate app;
        QSignalSpy completed(&app, &AppDelegate::launchCompleted);
        app.applicationDidFinishLaunching();
        // No window events are handled here, so only the time limit can complete the launch. It
        // must not do so 0.01 seconds early, and must do so exactly on time.
        clock.advance(AppDelegate::servicesStartBound - 0.01);
        QVERIFY(!app.isLaunchComplete());
        QCOMPARE(completed.count(), 0);
        clock.advance(0.01);
        QVERIFY(app.isLaunchComplete());
        QVERIFY(app.viewModel()->servicesStarted());
        QCOMPARE(completed.count(), 1);
        app.applicationWillTerminate();
    }

    // As `main` starts: the family named, the font database not yet asked, no icon.
    static void startWithoutTheLook()
    {
        // Font and icon belong to the application object and outlast a single test. Without this
        // reset, the look set by an earlier launch could satisfy the checks that follow.
        QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        QApplication::setWindowIcon(QIcon());
        chooseApplicationFont();
    }

    // The font and the icon wait for the panel's first frame; a font made before it, as the panel's
    // parts make theirs, still draws in Inter, and the icon has every size the desktop may ask for.
    void theLookIsCompleteOnceTheFirstFrameIsDrawn()
    {
        test::VirtualScheduler clock;
        AppSettings::shared().setHasSeenWelcome(true);
        AppSettings::shared().setLastSeenVersion(applicationVersion());
        startWithoutTheLook();
        AppDelegate app;
        app.applicationDidFinishLaunching();
        // Created before the frame and kept, to show that a font object handed out early resolves
        // to the right family later without being made again.
        const QFont madeBeforeTheFrame = notchFont(13, QFont::Medium);
        QTRY_VERIFY(firstFrameDelivered(clock, app));
        // QFontInfo reports the family that was really matched, not the one asked for, so this
        // fails when the font is named but has not been loaded.
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Inter"));
        QCOMPARE(QFontInfo(madeBeforeTheFrame).family(), QStringLiteral("Inter"));
        QCOMPARE(QApplication::windowIcon().availableSizes(),
                 QList<QSize>({{16, 16}, {22, 22}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        app.applicationWillTerminate();
    }

    // A window with text asked for before the first frame (a panel never exposed) takes the look first.
    void aWindowBeforeTheFirstFrameHasTheLook_data()
    {
        QTest::addColumn<bool>("seenWelcome");
        QTest::newRow("settings") << true;
        QTest::newRow("welcome") << false;
    }

    void aWindowBeforeTheFirstFrameHasTheLook()
    {
        QFETCH(bool, seenWelcome);
        test::VirtualScheduler clock;
        // The flag decides which window the test asks for, settings or welcome. Both are requested
        // at once, without waiting for the half second after which the welcome comes by itself.
        AppSettings::shared().setHasSeenWelcome(seenWelcome);
        startWithoutTheLook();
        AppDelegate app;
        app.applicationDidFinishLaunching();
        if (seenWelcome)
            app.showSettings();
        else
            app.showWelcome();
        // Confirms that neither the frame nor the time limit has completed the launch, so the look
        // checked below was applied for the window's sake.
        QVERIFY(!app.isLaunchComplete());
        AuxiliaryWindow* window = seenWelcome ? app.settingsWindow() : app.welcomeWindow();
        QVERIFY(window);
        QCOMPARE(QFontInfo(window->font()).family(), QStringLiteral("Inter"));
        QVERIFY(!window->windowIcon().isNull());
        window->close();
        clock.runUntilIdle();
        app.applicationWillTerminate();
    }

    // A copy and a charger plugged in while the panel's first frame is drawn are there once the
    // services run; the charger does not flash its peek for a state it found.
    void whatHappensBeforeTheServicesStartIsNotLost()
    {
        test::VirtualScheduler clock;
        everyModuleOn();
        // Starts with no power source at all, so the battery that follows is a real change made
        // after the launch began.
        power_->setSources({});
        AppDelegate app;
        app.applicationDidFinishLaunching();
        // Copied after the launch but before the services run, so the clipboard history has to
        // recognise a change that it did not see happen.
        pasteboard_->copyText(QStringLiteral("copied during the start"));
        // Describes a battery at 500 of 1000 that is connected to mains power and charging.
        power_->setSources({{QStringLiteral("BAT0"), test::SimulatedPowerSources::battery(500, 1000, QStringLiteral("AC Power"), true)}});
        clock.advance(AppDelegate::servicesStartBound);
        QVERIFY(app.isLaunchComplete());
        // One poll interval is enough for the change count to be read once and the copied text to
        // be taken in.
        clock.advance(ClipboardManager::pollInterval);
        const ClipboardHistory& history = app.viewModel()->clipboard().history();
        QCOMPARE(history.items.size(), 1);
        QCOMPARE(*history.items.first().kind().textValue(), QStringLiteral("copied during the start"));
        QVERIFY(app.viewModel()->battery().isPluggedIn());
        QVERIFY(app.viewModel()->battery().isCharging());
        // The charger's state is known by now, yet no activity is current, so it was taken as the
        // starting state and not announced as an event.
        QVERIFY(!app.viewModel()->activities().current());
        app.applicationWillTerminate();
    }

    void sigtermEndsThroughTheNormalPath()
    {
        test::VirtualScheduler clock;
        AppSettings::shared().setHasSeenWelcome(true);
        AppDelegate app;
        app.applicationDidFinishLaunching();
        // The simulated shell is shared and its counter may already have moved in other tests, so
        // the check is for one more request than before.
        const int before = shell_->terminationRequests;
        ::raise(SIGTERM); // blocked as a signal, so it only reaches the signal source
        // The request arrives through the event loop some time after the signal is raised, so the
        // comparison is retried until it holds.
        QTRY_COMPARE(shell_->terminationRequests, before + 1);
    }

    void windowsClosedForTheEndingProgramRecordNothing_data()
    {
        QTest::addColumn<bool>("seenWelcome");
        QTest::newRow("welcome") << false;
        QTest::newRow("what's new") << true;
    }

    void windowsClosedForTheEndingProgramRecordNothing()
    {
        QFETCH(bool, seenWelcome);
        test::VirtualScheduler clock;
        AppSettings::shared().setHasSeenWelcome(seenWelcome);
        // An older recorded version makes the note due in the row where the welcome has been seen.
        // In the other row the welcome appears instead, so each row gets one window.
        AppSettings::shared().setLastSeenVersion(QStringLiteral("0.8.5"));
        AppDelegate app;
        app.applicationDidFinishLaunching();
        clock.advance(0.5);
        AuxiliaryWindow* window = seenWelcome ? app.whatsNewWindow() : app.welcomeWindow();
        QVERIFY(window);
        // The window must really have been shown first. Otherwise the missing record could be
        // explained by that, and not by the program ending.
        QTRY_VERIFY(window->wasOnScreen());

        // What the application object sees first when a termination signal or "Quit" ends the program.
        QEvent quit(QEvent::Quit);
        // Handed straight to the filter, so the delegate learns of the quit while the application
        // that runs the tests carries on.
        app.eventFilter(QCoreApplication::instance(), &quit);
        window->close();
        // Closing the same windows in normal use marks the welcome as seen and records the running
        // version. Here both values must still be what the test set, so the window is due again at
        // the next launch.
        QCOMPARE(AppSettings::shared().hasSeenWelcome(), seenWelcome);
        QCOMPARE(AppSettings::shared().lastSeenVersion(), QStringLiteral("0.8.5"));
        clock.runUntilIdle();
    }

    void whatsNewWithoutANoteShowsNothing()
    {
        QVERIFY(!WhatsNew::entryFor(QStringLiteral("0.7.9")));
        // The version did go up, from 0.7.0 to 0.7.9, but with no note to show for the running
        // version there is nothing to present.
        QVERIFY(!WhatsNew::shouldPresent(QStringLiteral("0.7.0"), true, QStringLiteral("0.7.9")));
    }

    void releaseNotesTable_data()
    {
        // The note chosen is the newest one that is not newer than the running version. So 0.8.1
        // falls back to 0.8.0, and 2.0 gets 0.9.0. Missing parts count as zero, which makes 0.9
        // equal to 0.9.0.
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("note");
        QTest::newRow("0.9.0") << "0.9.0" << "0.9.0";
        QTest::newRow("0.8.4") << "0.8.4" << "0.8.4";
        QTest::newRow("0.8.1 maps to 0.8.0") << "0.8.1" << "0.8.0";
        QTest::newRow("2.0 maps to the newest") << "2.0" << "0.9.0";
        QTest::newRow("0.9 equals 0.9.0") << "0.9" << "0.9.0";
        QTest::newRow("older than every note") << "0.7.9" << "";
        QTest::newRow("no version") << "" << "";
    }

    void releaseNotesTable()
    {
        QFETCH(QString, running);
        QFETCH(QString, note);
        const auto entry = WhatsNew::entryFor(running);
        QCOMPARE(entry ? entry->version : QString(), note);
    }

    void releaseNotesHaveTheirItems()
    {
        QList<int> counts;
        for (const auto& entry : WhatsNew::entries())
            counts << entry.items.size();
        // One number for each release, in the order of the table. Adding a release or an item to
        // the notes means updating this list.
        QCOMPARE(counts, QList<int>({8, 2, 2, 4, 4, 5}));
    }

    void shouldPresentRules_data()
    {
        QTest::addColumn<QString>("lastSeen");
        QTest::addColumn<bool>("seenWelcome");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("present");
        // The version has gone up, but somebody who has not finished the welcome gets that window
        // instead of the note.
        QTest::newRow("first run") << "0.8.0" << false << "0.9.0" << false;
        QTest::newRow("nothing recorded") << "" << true << "0.9.0" << false;
        QTest::newRow("same version") << "0.9.0" << true << "0.9.0" << false;
        QTest::newRow("updated") << "0.8.5" << true << "0.9.0" << true;
        // The decision compares the recorded version with the running one, not with the version of
        // the note. 0.9.1 falls back to the 0.9.0 note and still shows it, until 0.9.1 itself is
        // recorded, as in the next row.
        QTest::newRow("patch without its own note, once") << "0.9.0" << true << "0.9.1" << true;
        QTest::newRow("patch already seen") << "0.9.1" << true << "0.9.1" << false;
    }

    void shouldPresentRules()
    {
        QFETCH(QString, lastSeen);
        QFETCH(bool, seenWelcome);
        QFETCH(QString, running);
        QFETCH(bool, present);
        QCOMPARE(WhatsNew::shouldPresent(lastSeen, seenWelcome, running), present);
    }
};

// Registers the class while static variables are initialised, before main runs, and passes a
// factory so that the object is created only when it is asked for.
QUORVEL_TEST(AppDelegateTest)
#include "tst_AppDelegate.moc"
