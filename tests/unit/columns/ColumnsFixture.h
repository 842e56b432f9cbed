#pragma once

#include "design/AnimationTicker.h"
#include "design/Typography.h"
#include "notch/LiveActivityCenter.h"
#include "notch/PanelModels.h"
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
#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedLocationServices.h"
#include "support/SimulatedNetworkSession.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedPowerSources.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/SimulatedWorkspace.h"
#include "support/VirtualScheduler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace quorvel::test {

// The whole simulated platform, installed once per executable (the shared models keep the services
// they first found).
// The views are drawn in the program's own font, as on screen.
inline SimulatedPlatform& columnsPlatform()
{
    static SimulatedPlatform platform = SimulatedPlatform::install();
    static const bool font = installApplicationFont();
    Q_UNUSED(font);
    return platform;
}

// A folder with a stand-in media adapter whose self-test passes on the simulated launcher.
struct AdapterFolder {
    QTemporaryDir root;

    MediaAdapterEngine::Locations locations() const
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
};

// The models the expanded panel reads, each on the simulated platform, with helpers that put them
// into the states the views draw. The media manager has an adapter only after `startMedia`.
struct PanelFixture {
    SimulatedPlatform& platform = columnsPlatform();
    AdapterFolder adapter;
    NowPlayingManager media{adapter.locations(), *platform.workspace};
    TrayModel tray;
    BatteryMonitor battery;
    CalendarModel calendar;
    WeatherProvider weather{QUrl(QStringLiteral("https://weather.test"))};
    AudioOutputController audio;
    CaffeineController caffeine;
    ClipboardManager clipboard;
    LiveActivityCenter activities;
    std::unique_ptr<TimerModel> timer;
    int settingsOpened = 0;

    PanelFixture() { audio.start(); }

    PanelModels models()
    {
        const auto countdown = [this]() -> TimerModel& {
            if (!timer)
                timer = std::make_unique<TimerModel>(&activities);
            return *timer;
        };
        return PanelModels{media, tray, battery, calendar, weather, audio, caffeine, clipboard, activities,
                           countdown, [this] { ++settingsOpened; }};
    }

    // A forecast for `now`: its current conditions, and `hours` hours to come (0: only past hours).
    static QByteArray forecast(const QDateTime& now, double temperature, int hours)
    {
        const qint64 thisHour = now.toSecsSinceEpoch() / 3600 * 3600;
        QJsonArray time, temperatures, codes, flags;
        const int first = hours > 0 ? 1 : -3;
        const int last = hours > 0 ? hours : -1;
        for (int i = first; i <= last; ++i) {
            time.append(thisHour + i * 3600);
            temperatures.append(temperature + i);
            codes.append(61);
            flags.append(1);
        }
        QJsonObject root{
            {"current", QJsonObject{{"temperature_2m", temperature}, {"weather_code", 0}, {"is_day", 1}}},
            {"hourly", QJsonObject{{"time", time}, {"temperature_2m", temperatures}, {"weather_code", codes}, {"is_day", flags}}},
        };
        return QJsonDocument(root).toJson(QJsonDocument::Compact);
    }

    // Runs the weather service up to its first reply: `hours` coming hours (0: none left to show).
    void giveWeather(VirtualScheduler& clock, double temperature, int hours)
    {
        platform.location->setAuthorizationStatus(platform::LocationAuthorizationStatus::authorizedAlways);
        weather.start();
        platform.location->managers().back()->answer({{48.1, 11.6}});
        platform.network->respond(platform.network->pending.size() - 1,
                                  SimulatedNetworkSession::ok(forecast(clock.now(), temperature, hours)));
    }

    void setBattery(double level, bool charging, bool pluggedIn)
    {
        const QString state = pluggedIn ? QStringLiteral("AC Power") : QStringLiteral("Battery Power");
        platform.power->setSources({{QStringLiteral("BAT0"),
                                     SimulatedPowerSources::battery(static_cast<int>(level * 1000), 1000, state, charging)}});
    }

    void setOutputs(int count, std::optional<platform::AudioObjectID> current)
    {
        QList<SimulatedAudioHardware::Device> devices;
        const QStringList names{QStringLiteral("Speakers"), QStringLiteral("AirPods Pro"), QStringLiteral("HDMI Display"),
                                QStringLiteral("USB Headphones"), QStringLiteral("Studio Monitor Left Channel"),
                                QStringLiteral("Bluetooth Speaker in the Kitchen")};
        for (int i = 0; i < count; ++i)
            devices.append({static_cast<platform::AudioObjectID>(10 + i), names[i % names.size()]});
        platform.audio->setDevices(devices);
        platform.audio->setDefaultOutputDevice(current.value_or(0));
        audio.refresh();
    }

    // Probes the stand-in adapter, so the manager is available and forwards commands.
    void startMedia(VirtualScheduler& clock)
    {
        media.start();
        clock.drainBackground(); // the probe
        clock.drainBackground(); // the sweep before the stream
    }

    // A track from the adapter, with a red picture when `withArtwork`; the picture decodes in the
    // background, so the clock drains it.
    void play(VirtualScheduler& clock, const QString& title, const QString& artist, double duration, double elapsed,
              bool withArtwork = false)
    {
        QJsonObject payload{{"title", title}, {"artist", artist}, {"duration", duration}, {"elapsedTime", elapsed},
                            {"playing", true}, {"playbackRate", 1.0}};
        if (withArtwork)
            payload.insert(QStringLiteral("artworkData"), QString::fromLatin1(redPicture().toBase64()));
        media.apply(payload);
        clock.drainBackground();
    }

    static QByteArray redPicture()
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(220, 30, 30));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

// Resets the shared preferences and accessibility flags the views read.
inline void resetLook()
{
    columnsPlatform();
    AppSettings& settings = AppSettings::shared();
    settings.setAnimationSpeed(1);
    settings.setAccentHex(QStringLiteral("#3D9BFF"));
    settings.setShowWeather(true);
    settings.setShowBattery(true);
    settings.setShowMedia(true);
    settings.setShowCalendar(true);
    settings.setShowShelf(false);
    settings.setShowClipboard(false);
    settings.setShowTimer(false);
    columnsPlatform().accessibilityOptions->set(false, false);
    AnimationTicker::shared().setInstantAnimations(false);
}

// Steps the virtual clock in frames, so animations run as they would on screen.
inline void runFrames(VirtualScheduler& clock, double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 60)
        clock.advance(1.0 / 60);
}

inline QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How many pixels differ from the black background.
inline int litPixels(const QImage& image, const QRect& area = {})
{
    const QRect box = area.isNull() ? image.rect() : area.intersected(image.rect());
    int lit = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                ++lit;
        }
    }
    return lit;
}

} // namespace quorvel::test
