// Paint time of the open panel's columns content through its entrance: the header row, the media
// view with artwork and glow, the week strip and the utility column, in the 640 x 156 content area of
// the 680 x 208 panel, each frame of the staggered entrance drawn into an image at 1x and at 2x. The
// virtual clock steps the animations at 60 frames a second; every frame is timed on the wall clock.
// The first open (artwork scaled, glow blurred, glyph outlines read) is reported apart.
//
//     QT_QPA_PLATFORM=offscreen bench_columns_frames [opens]

#include "design/Typography.h"
#include "notch/LiveActivityCenter.h"
#include "notch/surface/ExpandedContent.h"
#include "platform/Platform.h"
#include "preferences/AppSettings.h"
#include "services/AudioOutputController.h"
#include "services/BatteryMonitor.h"
#include "services/CaffeineController.h"
#include "services/CalendarModel.h"
#include "services/ClipboardManager.h"
#include "services/NowPlayingManager.h"
#include "services/TimerModel.h"
#include "services/TrayModel.h"
#include "services/WeatherProvider.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedLocationServices.h"
#include "support/SimulatedNetworkSession.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedPowerSources.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/SimulatedWorkspace.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;

namespace {

// Feeds simulated services with fixed data, then times how long the open panel's content takes to
// paint through its entrance. The models are built once and filled before any timing, and the same
// set serves both pixel ratios. Each open builds a fresh widget tree over them and alternates
// between painting one frame and moving the virtual clock one step, so animation progress does not
// depend on how long a paint took. Paint times from the first open are kept apart from the rest,
// and summarise() reduces the samples to the worst and the median.
const QSize kContent(640, 156);
constexpr double kFrame = 1.0 / 60;
constexpr double kEntrance = 0.8;

// Writes two small placeholder files into a resources folder under the temporary root and returns
// that path with a data path, which is only named here and not created. The paths point into the
// root, so the QTemporaryDir has to outlive whatever uses them.
MediaAdapterEngine::Locations standInAdapter(const QTemporaryDir& root)
{
    const QString resources = root.filePath(QStringLiteral("resources"));
    QDir().mkpath(resources);
    for (const auto& [name, content] : {std::pair{"mediaremote-adapter.pl", "exit 0;\n"},
                                        std::pair{"MediaRemoteAdapterLib.dat", "library"}}) {
        QFile file(resources + QLatin1Char('/') + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    return {resources, root.filePath(QStringLiteral("data"))};
}

QString artworkBase64()
{
    QImage image(600, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 600, 600);
    gradient.setColorAt(0, QColor(230, 60, 40));
    gradient.setColorAt(1, QColor(40, 60, 230));
    painter.fillRect(image.rect(), gradient);
    // The painter has to finish with the image before it is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray forecast(const QDateTime& now)
{
    // Integer division drops the part of the hour already gone: 7300 s becomes 2 * 3600 = 7200,
    // and the six entries then run from 10800 to 28800, all after the current time.
    const qint64 hour = now.toSecsSinceEpoch() / 3600 * 3600;
    QJsonArray time, temperatures, codes, flags;
    for (int i = 1; i <= 6; ++i) {
        time.append(hour + i * 3600);
        temperatures.append(14 + i);
        codes.append(i % 2 ? 61 : 2);
        flags.append(1);
    }
    return QJsonDocument(QJsonObject{
                             {"current", QJsonObject{{"temperature_2m", 18.4}, {"weather_code", 2}, {"is_day", 1}}},
                             {"hourly", QJsonObject{{"time", time}, {"temperature_2m", temperatures}, {"weather_code", codes},
                                                    {"is_day", flags}}},
                         })
        .toJson(QJsonDocument::Compact);
}

struct Figures {
    double worst = 0;
    double median = 0;
};

// Takes a copy because it sorts. The list must not be empty, since back() and the middle index
// need an element. For an even count the median is the upper of the two middle values: with 4
// samples it is index 2, the third smallest.
Figures summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.back(), ms[ms.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installApplicationFont();
    // atoi gives 0 for text that is not a number, and the clamp turns that into one open.
    const int opens = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const test::SimulatedPlatform platform = test::SimulatedPlatform::install();
    test::VirtualScheduler clock;
    AppSettings& settings = AppSettings::shared();
    settings.setShowMedia(true);
    settings.setShowCalendar(true);
    settings.setShowWeather(true);
    settings.setShowBattery(true);
    settings.setShowShelf(true);
    settings.setShowClipboard(true);
    settings.setShowTimer(true);

    QTemporaryDir adapterRoot;
    NowPlayingManager media(standInAdapter(adapterRoot), *platform.workspace);
    TrayModel tray;
    BatteryMonitor battery;
    CalendarModel calendar;
    WeatherProvider weather(QUrl(QStringLiteral("https://weather.test")));
    AudioOutputController audio;
    audio.start();
    CaffeineController caffeine;
    ClipboardManager clipboard;
    LiveActivityCenter activities;
    TimerModel timer(&activities);
    // The timer goes in as a callable that returns a reference to the local above, so that local
    // must outlive every use of the models.
    const PanelModels models{media,     tray,     battery,    calendar,   weather, audio,
                             caffeine,  clipboard, activities, [&]() -> TimerModel& { return timer; }, [] {}};

    platform.power->setSources({{QStringLiteral("BAT0"),
                                 test::SimulatedPowerSources::battery(640, 1000, QStringLiteral("AC Power"), true)}});
    battery.refresh();
    platform.audio->setDevices({{10, QStringLiteral("Speakers")}, {11, QStringLiteral("AirPods Pro")}});
    platform.audio->setDefaultOutputDevice(11);
    audio.refresh();
    platform.location->setAuthorizationStatus(platform::LocationAuthorizationStatus::authorizedAlways);
    weather.start();
    // back() needs a location manager to exist, so this follows weather.start(). The reply below
    // goes to the newest pending request and needs at least one to be waiting.
    platform.location->managers().back()->answer({{48.1, 11.6}});
    platform.network->respond(platform.network->pending.size() - 1, test::SimulatedNetworkSession::ok(forecast(clock.now())));
    media.start();
    clock.drainBackground();
    clock.drainBackground();
    media.apply(QJsonObject{{"title", "Weightless (Extended Mix)"}, {"artist", "Marconi Union"}, {"duration", 480.0},
                            {"elapsedTime", 95.0}, {"playing", true}, {"playbackRate", 1.0}, {"artworkData", artworkBase64()}});
    clock.drainBackground();

    for (const double dpr : {1.0, 2.0}) {
        std::vector<double> frames;
        // Starts afresh for each ratio, but the models and the process carry over, so the first
        // open at 2x comes after all the opens at 1x.
        double firstOpenWorst = 0;
        for (int open = 0; open < opens; ++open) {
            QWidget window;
            window.resize(kContent);
            // The window owns the content and deletes it at the end of each pass, so every open
            // starts with new widgets.
            ExpandedContent* content = new ExpandedContent(models, &window);
            content->resize(kContent);
            window.show();
            // At 2x the image is 1280 x 312 pixels; the ratio set on it keeps painting in 640 x
            // 156 logical coordinates.
            QImage target(kContent * dpr, QImage::Format_ARGB32_Premultiplied);
            target.setDevicePixelRatio(dpr);
            for (double t = 0; t <= kEntrance; t += kFrame) {
                // Clearing happens before the timer starts, so it is not counted in the frame.
                target.fill(Qt::black);
                QElapsedTimer wall;
                wall.start();
                content->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
                const double ms = wall.nsecsElapsed() / 1e6;
                if (open == 0)
                    firstOpenWorst = std::max(firstOpenWorst, ms);
                else
                    frames.push_back(ms);
                // Advancing after the paint means the first sample shows the entrance before any
                // virtual time has passed.
                clock.advance(kFrame);
            }
        }
        // With a single open the list of later frames is empty, so the first open's worst frame
        // stands in as the only sample and becomes both figures. The max() in the frame count
        // below likewise avoids dividing by zero.
        const Figures figures = summarise(opens > 1 ? frames : std::vector<double>{firstOpenWorst});
        std::printf("%.0fx: first open worst frame %.2f ms; later opens (%d x %zu frames): worst %.2f ms, median %.2f ms\n",
                    dpr, firstOpenWorst, opens - 1, frames.size() / std::max(1, opens - 1), figures.worst, figures.median);
    }
    media.stop();
    weather.stop();
    return 0;
}
