/*
 * Checks BrightnessMonitor, which polls the main display's brightness, reports changes that did
 * not come from itself and writes brightness steps. The virtual clock moves time by whole poll
 * intervals, so each poll happens exactly when a test asks for it. The monitor holds a reference
 * level: start() takes it, a report or its own step moves it, and a poll only reports when the
 * reading is far enough from it.
 */
#include "services/BrightnessMonitor.h"

#include "support/SimulatedDisplayBrightness.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace quorvel;
using Screen = test::SimulatedDisplayBrightness;

// Lets these types be used as columns of the data tables. The macro has to stand outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(quorvel::test::SimulatedDisplayBrightness::Library)
Q_DECLARE_METATYPE(quorvel::test::SimulatedDisplayBrightness::Write)

namespace {
// A display at `level` and a monitor on it that records what it reports.
struct Fixture {
    explicit Fixture(double level, Screen::Library library = Screen::Library::backlight)
    {
        display.library = library;
        display.setBrightness(level);
    }

    test::VirtualScheduler clock;
    Screen display;
    std::unique_ptr<BrightnessMonitor> monitor;
    QList<float> reports;

    // The returned reference is good until the next make() or the end of the fixture. The callback
    // is set before start() is called, so no report can be missed.
    BrightnessMonitor& make()
    {
        monitor = std::make_unique<BrightnessMonitor>(display);
        monitor->onChange = [this](float level) { reports.append(level); };
        return *monitor;
    }
    // One call moves the clock by one interval, which gives a running monitor one poll.
    void poll() { clock.advance(BrightnessMonitor::pollInterval); }
};
} // namespace

class BrightnessMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The threshold lies between 0.004 and 0.006 in both directions. Readings are limited to 0 to
    // 1 before they are compared: 1.3 is reported as 1.0, and a value that is not a number as 0.0.
    void onlyChangesBeyondTheThresholdAreReported_data()
    {
        QTest::addColumn<double>("changedTo");
        QTest::addColumn<QList<float>>("reported");
        QTest::newRow("up by 0.004") << 0.504 << QList<float>{};
        QTest::newRow("up by 0.006") << 0.506 << QList<float>{0.506f};
        QTest::newRow("down by 0.004") << 0.496 << QList<float>{};
        QTest::newRow("down by 0.006") << 0.494 << QList<float>{0.494f};
        QTest::newRow("above the top") << 1.3 << QList<float>{1.0f};
        QTest::newRow("not a number") << std::nan("") << QList<float>{0.0f};
    }

    void onlyChangesBeyondTheThresholdAreReported()
    {
        QFETCH(double, changedTo);
        Fixture f(0.5);
        f.make().start();
        // A poll without a change must stay quiet, which shows that start() has already taken 0.5
        // as its reference.
        f.poll();
        QVERIFY(f.reports.isEmpty());

        f.display.setBrightness(changedTo);
        f.poll();
        // The second poll sees the same level again. It must add no report, because the first
        // report moved the reference.
        f.poll();
        QTEST(f.reports, "reported");
    }

    void smallDriftsDoNotMoveTheReference()
    {
        Fixture f(0.5);
        f.make().start();
        f.display.setBrightness(0.504);
        f.poll();
        // Neither move is larger than 0.004 by itself, but 0.508 is 0.008 away from the reference
        // of 0.5 and is reported. If the unreported 0.504 had become the reference, a slow drift
        // would never be noticed.
        f.display.setBrightness(0.508);
        f.poll();
        QCOMPARE(f.reports, QList<float>{0.508f});
    }

    void aBrightnessUnreadableAtStartIsReportedOnceItReads()
    {
        Fixture f(0.7);
        // A non-zero status makes the read fail, so start() finds no level to use as its
        // reference.
        f.display.readStatus = 5;
        f.make().start();
        f.poll();
        QVERIFY(f.reports.isEmpty());

        f.display.readStatus = 0;
        // With no reference to compare with, the first successful reading is reported as it is.
        f.poll();
        QCOMPARE(f.reports, QList<float>{0.7f});
    }

    void aStepIsWrittenAndNotReportedBack()
    {
        Fixture f(0.98);
        BrightnessMonitor& monitor = f.make();
        monitor.start();
        // 0.98 plus 0.0625 would be 1.0425, so the step ends at 1.0, and that limited value is the
        // one written to display 1.
        QCOMPARE(monitor.step(0.0625f), (BrightnessMonitor::Step{0.98f, 1.0f}));
        QCOMPARE(f.display.writes, (QList<Screen::Write>{{1, 1.0}}));
        // The step has moved the reference to 1.0, so the poll finds no difference and the
        // monitor's own change does not come back as a report.
        f.poll();
        QVERIFY(f.reports.isEmpty());

        QCOMPARE(monitor.step(0.0625f), (BrightnessMonitor::Step{1.0f, 1.0f}));
    }

    void stepsFollowTheMainDisplayAndTheLibraryFound_data()
    {
        QTest::addColumn<Screen::Library>("library");
        QTest::addColumn<bool>("hasSetter");
        QTest::addColumn<QList<Screen::Write>>("writes");
        QTest::newRow("backlight") << Screen::Library::backlight << true << QList<Screen::Write>{{2, 0.4375}};
        // Without a setter nothing is written, yet step() still returns the level it worked out,
        // 0.5 to 0.4375.
        QTest::newRow("backlight without setter") << Screen::Library::backlight << false << QList<Screen::Write>{};
        QTest::newRow("user brightness") << Screen::Library::userBrightness << true << QList<Screen::Write>{{2, 0.4375}};
    }

    void stepsFollowTheMainDisplayAndTheLibraryFound()
    {
        QFETCH(Screen::Library, library);
        QFETCH(bool, hasSetter);
        Fixture f(0.5, library);
        f.display.hasSetter = hasSetter;
        f.display.levels[2] = 0.5;
        BrightnessMonitor& monitor = f.make();
        // Changed after the monitor was built, so the write to display 2 shows that the main
        // display is looked up at the time of the step.
        f.display.mainDisplay = 2;
        QCOMPARE(monitor.step(-0.0625f), (BrightnessMonitor::Step{0.5f, 0.4375f}));
        QTEST(f.display.writes, "writes");
    }

    void withoutAGetterNothingRunsAndStepsStartFromZero_data()
    {
        QTest::addColumn<Screen::Library>("library");
        QTest::addColumn<bool>("hasGetter");
        QTest::newRow("no library") << Screen::Library::none << true;
        QTest::newRow("backlight without getter") << Screen::Library::backlight << false;
        QTest::newRow("user brightness without getter") << Screen::Library::userBrightness << false;
    }

    void withoutAGetterNothingRunsAndStepsStartFromZero()
    {
        QFETCH(Screen::Library, library);
        QFETCH(bool, hasGetter);
        Fixture f(0.6, library);
        f.display.hasGetter = hasGetter;
        BrightnessMonitor& monitor = f.make();
        monitor.start();
        QVERIFY(!monitor.isAvailable());
        QVERIFY(!monitor.isRunning());
        // Without a getter start() must not leave a timer behind, since there is nothing to poll.
        QCOMPARE(f.clock.pendingCount(), 0);

        // The real level of 0.6 cannot be read, so the step counts from 0, and going down from
        // there stays at 0.
        QCOMPARE(monitor.step(-0.0625f), (BrightnessMonitor::Step{0.0f, 0.0f}));
        QVERIFY(f.display.writes.isEmpty());
    }

    void stopEndsThePollAndAStartTakesAFreshReference()
    {
        Fixture f(0.5);
        BrightnessMonitor& monitor = f.make();
        monitor.start();
        // The second start() must not add a second timer, as the single pending entry below shows.
        monitor.start();
        QCOMPARE(f.clock.pendingCount(), 1);
        monitor.stop();
        QCOMPARE(f.clock.pendingCount(), 0);
        f.display.setBrightness(0.9);
        const int readsWhileStopped = f.display.reads;
        f.poll();
        QCOMPARE(f.display.reads, readsWhileStopped);

        // The level went from 0.5 to 0.9 while stopped. The restart takes 0.9 as its new
        // reference, so the next poll reports nothing, and only the later fall to 0.3 is reported.
        monitor.start();
        f.poll();
        QVERIFY(f.reports.isEmpty());
        f.display.setBrightness(0.3);
        f.poll();
        QCOMPARE(f.reports, QList<float>{0.3f});
    }
};

QUORVEL_TEST(BrightnessMonitorTest)
#include "tst_BrightnessMonitor.moc"
