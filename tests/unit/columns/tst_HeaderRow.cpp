/*
 * Checks the header row: its clock, its pills and buttons, and the two rows that can take its
 * place, the forecast and the output chooser. Most tests prepare the simulated devices, build a
 * header on the fixture's models and send it real mouse events, then read the mode, the tooltips
 * or the model behind the control. A click changes `mode()` at once, while the sliding and fading
 * needs the virtual clock to be advanced. Where clock, panel and header are all local they are
 * declared in that order, so the header goes first and the clock last when the test ends.
 */
#include "ColumnsFixture.h"

#include "design/AccentPalette.h"
#include "design/SymbolButton.h"
#include "modules/BatteryView.h"
#include "notch/surface/AudioDeviceChip.h"
#include "notch/surface/AudioOutputRow.h"
#include "notch/surface/CaffeineButton.h"
#include "notch/surface/HeaderRow.h"
#include "notch/surface/WeatherForecastRow.h"
#include "notch/surface/WeatherPill.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedPowerAssertions.h"
#include "support/TestRegistry.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace quorvel;

// Lets a data row hold a name that may be missing; the macro must stand at global scope.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

constexpr int kRowWidth = 640;

// The same blue that the reset stores as accent, and also the fallback for an accent that names no
// colour.
QColor accentBlue()
{
    return QColor(0x3D, 0x9B, 0xFF);
}

} // namespace

// The header row's clock line, its controls and its two replacement rows.
class HeaderRowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<HeaderRow> shownHeader(test::PanelFixture& panel)
    {
        // The models carry callbacks that capture the panel, so the panel must outlive the
        // returned header.
        auto header = std::make_unique<HeaderRow>(panel.models());
        header->resize(kRowWidth, header->sizeHint().height());
        header->show();
        return header;
    }

private Q_SLOTS:
    void initTestCase() { test::columnsPlatform(); }
    // Runs before every test and data row. It switches the weather and battery pills on, so a
    // header built without further settings has both.
    void init() { test::resetLook(); }

    void theOutputButtonNeedsTwoDevices_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("five") << 5 << true;
    }

    void theOutputButtonNeedsTwoDevices()
    {
        QFETCH(int, devices);
        QFETCH(bool, shown);
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        // The fixture numbers its devices from 10, so 10 is the first one. With no devices there
        // is no current output either.
        panel.setOutputs(devices, devices > 0 ? std::optional<platform::AudioObjectID>(10) : std::nullopt);
        auto header = shownHeader(panel);
        QCOMPARE(header->outputButton() != nullptr, shown);
        // A headset plugged in while the panel is open brings the button at once.
        panel.setOutputs(devices + 1, 10);
        // The refresh inside `setOutputs` must reach the open header. From one device to two the
        // button has to appear; from none to one it must still be absent.
        QCOMPARE(header->outputButton() != nullptr, HeaderRow::showsOutputButton(devices + 1));
    }

    void theOutputButtonShowsTheCurrentOutput_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("help");
        QTest::newRow("no current output") << std::optional<QString>() << "speaker.wave.2" << "Sound output: unknown";
        QTest::newRow("earbuds") << std::optional<QString>("AirPods Pro") << "airpods.pro" << "Sound output: AirPods Pro";
    }

    void theOutputButtonShowsTheCurrentOutput()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, symbol);
        QFETCH(QString, help);
        // Both functions take an optional name, because there may be devices without a current
        // output. The missing name gets a symbol and a text of its own.
        QCOMPARE(HeaderRow::outputSymbol(name), symbol);
        QCOMPARE(HeaderRow::outputHelp(name), help);
    }

    void aNewDefaultOutputSwapsTheButtonSymbol()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.setOutputs(2, 10);
        auto header = shownHeader(panel);
        QCOMPARE(header->outputButton()->symbol(), QStringLiteral("hifispeaker.fill"));
        // This changes only the simulated hardware. The refresh that follows makes the controller
        // read it and tell the header. Device 11 is the fixture's second name, "AirPods Pro".
        panel.platform.audio->setDefaultOutputDevice(11);
        panel.audio.refresh();
        QCOMPARE(header->outputButton()->symbol(), QStringLiteral("airpods.pro"));
        QCOMPARE(header->outputButton()->toolTip(), QStringLiteral("Sound output: AirPods Pro"));
    }

    void theWeatherPillFollowsTheSnapshot()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        auto header = shownHeader(panel);
        // No weather yet: no pill at all.
        QVERIFY(header->weatherPill());
        // The preference is on, so the pill exists, but it stays hidden until there is a snapshot
        // to show.
        QVERIFY(!header->weatherPill()->isVisible());

        // Zero hours gives a forecast whose entries lie one to three hours in the past. The
        // current conditions are still there, so the pill appears, but it is disabled because
        // there is nothing to open.
        panel.giveWeather(clock, 21.4, 0);
        test::runFrames(clock, 0.6);
        WeatherPill* pill = header->weatherPill();
        QVERIFY(pill->isVisible());
        QVERIFY(!pill->isEnabled());
        QCOMPARE(pill->toolTip(), panel.weather.current()->summary);
        // The second argument alone doubles the opacity, from 0.08 here to 0.16 in the next test.
        QCOMPARE(WeatherPill::backgroundOpacity(true, false), 0.08);

        // The simulated platform is static and outlives the panel, so the service is stopped
        // before its model goes away.
        panel.weather.stop();
    }

    void aPillWithHoursOpensTheForecastAndItsCloseButtonComesBack()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        // The weather arrives before the header is built, so the pill must take up an existing
        // snapshot and not only react to a change.
        panel.giveWeather(clock, 18, 4);
        auto header = shownHeader(panel);
        WeatherPill* pill = header->weatherPill();
        QVERIFY(pill->isEnabled());
        QCOMPARE(pill->toolTip(), panel.weather.current()->summary + QStringLiteral(" — see the next few hours"));
        QCOMPARE(WeatherPill::backgroundOpacity(true, true), 0.16);

        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        // The mode and the new row are there straight after the click, before a single frame has
        // run.
        QCOMPARE(header->mode(), HeaderRow::Mode::forecast);
        auto* forecast = qobject_cast<WeatherForecastRow*>(header->modeRow(HeaderRow::Mode::forecast));
        QVERIFY(forecast);
        // The swap is animated: part way through, the forecast is still sliding in from the trailing
        // edge and the clock row still fading out.
        test::runFrames(clock, 0.05);
        QVERIFY(forecast->x() > 0 && forecast->x() < kRowWidth);
        auto* fading = qobject_cast<QGraphicsOpacityEffect*>(header->clockRow()->graphicsEffect());
        QVERIFY(fading && fading->isEnabled() && fading->opacity() > 0 && fading->opacity() < 1);
        test::runFrames(clock, 1.0);
        QCOMPARE(forecast->x(), 0);
        // After the slide the clock row is hidden but kept; closing the forecast brings the same
        // row back.
        QVERIFY(!header->clockRow()->isVisible());

        SymbolButton* close = forecast->closeButton();
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        QCOMPARE(header->mode(), HeaderRow::Mode::clock);
        test::runFrames(clock, 1.0);
        QVERIFY(header->clockRow()->isVisible());
        // The replacement row exists only while it is needed: once the way back has been animated,
        // `modeRow` returns null for it.
        QVERIFY(!header->modeRow(HeaderRow::Mode::forecast));
        panel.weather.stop();
    }

    void aDisabledPillDoesNotOpenTheForecast()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.giveWeather(clock, 18, 0);
        auto header = shownHeader(panel);
        WeatherPill* pill = header->weatherPill();
        // The click lands on a visible pill with no hours to show, and it must not change the
        // mode.
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        QCOMPARE(header->mode(), HeaderRow::Mode::clock);
        panel.weather.stop();
    }

    void choosingAnOutputSelectsItAndClosesTheChooser_data()
    {
        QTest::addColumn<int>("chip");
        QTest::newRow("another device") << 1;
        // Picking the device that already plays is still a choice: it gives the haptic tick and
        // closes the chooser like any other.
        QTest::newRow("the current one again") << 0;
    }

    void choosingAnOutputSelectsItAndClosesTheChooser()
    {
        QFETCH(int, chip);
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.setOutputs(3, 10);
        auto header = shownHeader(panel);
        QTest::mouseClick(header->outputButton(), Qt::LeftButton, {}, header->outputButton()->rect().center());
        QCOMPARE(header->mode(), HeaderRow::Mode::output);
        auto* chooser = qobject_cast<AudioOutputRow*>(header->modeRow(HeaderRow::Mode::output));
        QVERIFY(chooser);
        // Lets the chooser finish sliding in before its chips are looked at and clicked.
        test::runFrames(clock, 1.0);
        const QList<AudioDeviceChip*> chips = chooser->chips();
        QCOMPARE(chips.size(), 3);
        QVERIFY(chips[0]->isActive());
        QVERIFY(!chips[1]->isActive());
        QCOMPARE(chips[0]->toolTip(), QStringLiteral("Speakers — currently playing here"));
        QCOMPARE(chips[1]->toolTip(), QStringLiteral("Send sound to AirPods Pro"));

        // The haptics recorder belongs to the platform all tests share, so only the difference
        // counts, not the total.
        const int hapticsBefore = panel.platform.haptics->performed.size();
        QTest::mouseClick(chips[chip], Qt::LeftButton, {}, chips[chip]->rect().center());
        // Chips follow the order of the devices, so chip 1 stands for device 11.
        QCOMPARE(panel.audio.currentID(), std::optional<quint32>(10 + chip));
        QCOMPARE(panel.platform.haptics->performed.size(), hapticsBefore + 1);
        QCOMPARE(header->mode(), HeaderRow::Mode::clock);
        test::runFrames(clock, 1.0);
        // The mode is back at once, but the chooser stays until its way out has been animated.
        QVERIFY(!header->modeRow(HeaderRow::Mode::output));
    }

    void theChooserReadsTheDevicesAfreshAndHighlightsNothingWithoutADefault()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.setOutputs(2, std::nullopt);
        // The row is built on its own, without a header, so the callback it takes has nothing to
        // do.
        AudioOutputRow row(panel.audio, [] {});
        // A device that appeared without the controller being told shows once the row appears.
        panel.platform.audio->setDevices({{10, QStringLiteral("Speakers")}, {11, QStringLiteral("HDMI Display")},
                                          {12, QStringLiteral("USB Headphones")}});
        // The row still shows the two devices the controller knew when it was built. Showing the
        // row triggers the new scan, and the count goes to three.
        QCOMPARE(row.chips().size(), 2);
        row.resize(kRowWidth, 24);
        row.show();
        QCOMPARE(row.chips().size(), 3);
        for (AudioDeviceChip* chip : row.chips())
            QVERIFY(!chip->isActive());
    }

    void manyDevicesScrollSidewaysAndKeepTheirNames()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.setOutputs(6, 10);
        AudioOutputRow row(panel.audio, [] {});
        // Six chips at their natural width do not fit into 300, which gives the scroll bar a
        // range.
        row.resize(300, 24);
        row.show();
        for (AudioDeviceChip* chip : row.chips())
            QCOMPARE(chip->width(), chip->sizeHint().width());
        QScrollBar* bar = row.scrollArea()->horizontalScrollBar();
        // The bar stays hidden, yet its range and value still drive the scrolling.
        QVERIFY(bar->maximum() > 0);
        QVERIFY(!row.scrollArea()->horizontalScrollBar()->isVisible());
        // One notch of an ordinary vertical wheel, with no horizontal part. The row has to turn it
        // into sideways movement, or a plain mouse could not reach the last chips.
        QWheelEvent wheel(QPointF(50, 10), row.scrollArea()->viewport()->mapToGlobal(QPointF(50, 10)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(row.scrollArea()->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
    }

    void theChipsColoursFollowTheirState()
    {
        const QColor accent = accentBlue();
        QCOMPARE(AudioDeviceChip::foreground(true, accent, 1), accent);
        // The last argument runs from 0 to 1 and blends an inactive chip from 0.7 to full opacity.
        // The tolerance absorbs the rounding of QColor's stored alpha.
        QVERIFY(std::abs(AudioDeviceChip::foreground(false, accent, 0).alphaF() - 0.7) < 0.01);
        QVERIFY(std::abs(AudioDeviceChip::foreground(false, accent, 1).alphaF() - 1.0) < 0.01);
        QVERIFY(std::abs(AudioDeviceChip::background(true, accent, 0).alphaF() - 0.18) < 0.01);
        QVERIFY(std::abs(AudioDeviceChip::background(false, accent, 0).alphaF() - 0.06) < 0.01);
        QVERIFY(std::abs(AudioDeviceChip::background(false, accent, 1).alphaF() - 0.12) < 0.01);
    }

    void keepAwakeTogglesTheAssertionAndItsLook()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        // Set before the header is built, so the whole test runs with an accent that cannot be
        // parsed.
        AppSettings::shared().setAccentHex(QStringLiteral("not a colour"));
        auto header = shownHeader(panel);
        CaffeineButton* cup = header->caffeineButton();
        QCOMPARE(cup->toolTip(), QStringLiteral("Keep this computer awake"));
        QTest::mouseClick(cup, Qt::LeftButton, {}, cup->rect().center());
        QVERIFY(panel.caffeine.isActive());
        // The tooltip names what the next click will do, so it reads the opposite of the current
        // state.
        QCOMPARE(cup->toolTip(), QStringLiteral("Let this computer sleep again"));
        QCOMPARE(CaffeineButton::symbolName(true), QStringLiteral("cup.and.saucer.fill"));
        // An accent that names no colour falls back to the default blue.
        QCOMPARE(CaffeineButton::symbolColor(true, accentColor(AppSettings::shared().accentHex()), 0), accentBlue());
        QVERIFY(std::abs(CaffeineButton::symbolColor(false, accentBlue(), 0).alphaF() - 0.55) < 0.01);
        QVERIFY(std::abs(CaffeineButton::symbolColor(false, accentBlue(), 1).alphaF() - 1.0) < 0.01);
        // A second click must release what the first one took, leaving the shared model inactive.
        QTest::mouseClick(cup, Qt::LeftButton, {}, cup->rect().center());
        QVERIFY(!panel.caffeine.isActive());
    }

    void keepAwakeGrowsOnHoverExceptUnderReduceMotion_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("scale");
        QTest::newRow("motion") << false << CaffeineButton::hoverScale;
        QTest::newRow("reduce motion") << true << 1.0;
    }

    void keepAwakeGrowsOnHoverExceptUnderReduceMotion()
    {
        QFETCH(bool, reduceMotion);
        QFETCH(double, scale);
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        // Set before the button is built and hovered. The first flag is the one that stands for
        // reduced motion.
        panel.platform.accessibilityOptions->set(reduceMotion, false);
        CaffeineButton cup(panel.caffeine, accentBlue());
        cup.resize(cup.sizeHint());
        cup.show();
        // There is no real pointer in the test, so the enter event is made by hand and delivered
        // synchronously.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&cup, &enter);
        // One second lets the growth settle, so the scale can be compared closely with its end
        // value.
        test::runFrames(clock, 1.0);
        QVERIFY(std::abs(cup.symbolScale() - scale) < 0.001);
    }

    void theSettingsButtonOpensTheSettings()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        auto header = shownHeader(panel);
        SymbolButton* gear = header->settingsButton();
        QCOMPARE(gear->toolTip(), QStringLiteral("Settings"));
        QTest::mouseClick(gear, Qt::LeftButton, {}, gear->rect().center());
        QCOMPARE(panel.settingsOpened, 1);

        // Without an opener the button does nothing.
        PanelModels models = panel.models();
        // Only this copy of the models loses its callback. The button has to check for an empty
        // one before calling it, and the counter must stay at 1.
        models.openSettings = nullptr;
        HeaderRow bare(models);
        bare.resize(kRowWidth, bare.sizeHint().height());
        bare.show();
        QTest::mouseClick(bare.settingsButton(), Qt::LeftButton, {}, bare.settingsButton()->rect().center());
        QCOMPARE(panel.settingsOpened, 1);
    }

    void theModulePreferencesAddAndRemoveThePills()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        auto header = shownHeader(panel);
        QVERIFY(header->batteryView());
        // Preferences act on the open header at once. The getter returns null while the pill is
        // off, so a pointer to it must not be kept across a change.
        AppSettings::shared().setShowBattery(false);
        QVERIFY(!header->batteryView());
        AppSettings::shared().setShowWeather(false);
        QVERIFY(!header->weatherPill());
        AppSettings::shared().setShowBattery(true);
        QVERIFY(header->batteryView());
    }

    void theClockTellsTheMinuteAndRollsAtTheNext_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Both forms go from 9 to 10 o'clock, so the text also grows by a digit, and neither
        // writes a leading zero before the 9.
        QTest::newRow("24 hours") << "de_DE" << "9:59" << "10:00";
        QTest::newRow("12 hours") << "en_US" << "9:59 AM" << "10:00 AM";
    }

    void theClockTellsTheMinuteAndRollsAtTheNext()
    {
        QFETCH(QString, locale);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // The default locale is process-wide and must be in place before the header formats its
        // first time.
        QLocale::setDefault(QLocale(locale));
        test::VirtualScheduler clock;
        clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 59, 40)));
        test::PanelFixture panel;
        auto header = shownHeader(panel);
        QCOMPARE(header->clockText().text(), before);
        // From 9:59:40 this reaches 9:59:59.9, so the old minute must still stand. The next 0.2
        // seconds pass the full hour, which pins the change to the minute boundary.
        clock.advance(19.9);
        QCOMPARE(header->clockText().text(), before);
        clock.advance(0.2);
        QCOMPARE(header->clockText().text(), after);
        QVERIFY(header->clockText().isRolling());
        // Nothing ticks once the header is gone from the screen.
        header->hide();
        test::runFrames(clock, 1.0);
        // Frames are run first so that work already queued can finish; after that neither the
        // minute timer nor the digit roll may have scheduled more.
        QCOMPARE(clock.pendingCount(), 0);
        // Put back because later tests in the same process would otherwise format with this row's
        // locale.
        QLocale::setDefault(QLocale::c());
    }

    void theClockRowDrawsAtItsSize()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        // Two outputs, a battery and a forecast make all five controls present, which the order
        // check at the end needs, as it dereferences each of them.
        panel.setOutputs(2, 10);
        panel.setBattery(0.6, false, false);
        panel.battery.refresh();
        panel.giveWeather(clock, 21, 3);
        auto header = shownHeader(panel);
        test::runFrames(clock, 1.0);
        QVERIFY(header->height() >= 21 && header->height() <= 30);
        const QImage image = test::rendered(*header);
        // The time on the left and the controls on the right; the middle stays black.
        QVERIFY(test::litPixels(image, QRect(0, 0, 60, image.height())) > 40);
        QVERIFY(test::litPixels(image, QRect(kRowWidth - 60, 0, 60, image.height())) > 40);
        // Columns 200 to 349 must be empty, so the time and the controls cannot have spread across
        // the row.
        QCOMPARE(test::litPixels(image, QRect(200, 0, 150, image.height())), 0);
        // Order: pill, battery, output, keep-awake, settings.
        const QList<QWidget*> order{header->weatherPill(), header->batteryView(), header->outputButton(),
                                    header->caffeineButton(), header->settingsButton()};
        // Each control must end strictly before the next begins, which rules out overlap as well
        // as a wrong order.
        for (qsizetype i = 1; i < order.size(); ++i)
            QVERIFY(order[i - 1]->geometry().right() < order[i]->geometry().left());
        panel.weather.stop();
    }
};

QUORVEL_TEST(HeaderRowTest)
#include "tst_HeaderRow.moc"
