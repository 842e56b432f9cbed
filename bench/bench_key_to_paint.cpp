// Key press to the readout's first painted frame: the volume keys pressed on the X server (xdotool),
// taken by the program's grabs, stepped through the volume service and presented, until the notch's
// root view has finished painting the readout. The clock starts when the key press reaches the
// program's event filters and stops when that paint returns. Each press waits for the previous
// readout to go first, so every sample is the collapsed notch turning into the readout. Needs an X
// display (xvfb-run) and xdotool; sound, settings and the rest are simulated.
//
//     xvfb-run -a bench_key_to_paint [presses]

#include "foundation/Scheduler.h"
#include "notch/NotchMetrics.h"
#include "notch/NotchViewModel.h"
#include "notch/surface/NotchRootView.h"
#include "platform/Platform.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11KeyGrabber.h"
#include "platform/linux/X11MediaKeyTap.h"
#include "design/AccessibilityPreferences.h"
#include "preferences/AppSettings.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedScreens.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPaintEvent>
#include <QProcess>

#include <X11/XF86keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;
using namespace quorvel::platform;
using linux_backend::X11KeyGrabber;
using linux_backend::X11MediaKeyTap;

namespace {

// The readout stays 1.5 s after the last key; the next press comes once it has gone.
constexpr double kPressInterval = 2.0;
constexpr AudioObjectID kSpeakers = 40;

// Notes when a volume key press reaches the program, before the tap sees it.
class PressClock final : public QAbstractNativeEventFilter {
public:
    explicit PressClock(xcb_keycode_t raiseVolume, xcb_keycode_t lowerVolume)
        : raise_(raiseVolume), lower_(lowerVolume) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (press->detail == raise_ || press->detail == lower_)
            pressedAt = Scheduler::current().uptime();
        return false;
    }

    double pressedAt = -1;

private:
    xcb_keycode_t raise_;
    xcb_keycode_t lower_;
};

// Paints the view itself so the clock stops when a frame showing the readout is done.
class PaintClock final : public QObject {
public:
    PaintClock(NotchViewModel& model, PressClock& press)
        : model_(model), press_(press) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->event(event);
        const bool readout = static_cast<NotchRootView*>(watched)->shownContent() == NotchRootView::Content::activity
                             && model_.activities().current() && model_.activities().current()->kind == QStringLiteral("system.hud");
        if (readout && press_.pressedAt >= 0) {
            samples.push_back(Scheduler::current().uptime() - press_.pressedAt);
            press_.pressedAt = -1;
        }
        return true;
    }

    std::vector<double> samples;

private:
    NotchViewModel& model_;
    PressClock& press_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    xcb_connection_t* connection = linux_backend::applicationConnection();
    if (!connection) {
        std::fprintf(stderr, "needs an X display\n");
        return 1;
    }
    const test::SimulatedPlatform platform = test::SimulatedPlatform::install();
    auto* tap = install<KeyEventTap>(X11MediaKeyTap::onApplicationConnection(X11MediaKeyTap::Keys::sound));
    install<AccessibilityTrust>(std::make_unique<linux_backend::X11AccessibilityTrust>(*tap, false));
    platform.audio->setDevices({{kSpeakers, QStringLiteral("Speakers"), 1, 0.5f, false}});
    platform.audio->setDefaultOutputDevice(kSpeakers);
    AppSettings::shared().setShowHUD(true);

    const X11KeyGrabber grabber(connection, X11KeyGrabber::firstRootWindow(connection));
    PressClock pressClock(grabber.keycode(XF86XK_AudioRaiseVolume), grabber.keycode(XF86XK_AudioLowerVolume));
    app.installNativeEventFilter(&pressClock); // the newest filter runs first

    NotchViewModel model;
    model.setMetrics(NotchMetrics{QSizeF(240, 32), test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080)), false});
    NotchRootView view(model, AppSettings::shared(), AccessibilityPreferences::shared());
    view.resize(800, 268);
    PaintClock paintClock(model, pressClock);
    view.installEventFilter(&paintClock);
    view.show();

    int sent = 0;
    std::shared_ptr<Cancellable> ticker = Scheduler::current().repeat(kPressInterval, [&] {
        if (sent == presses) {
            app.quit();
            return;
        }
        QProcess::startDetached(QStringLiteral("xdotool"), {"key", sent % 2 ? "XF86AudioLowerVolume" : "XF86AudioRaiseVolume"});
        ++sent;
    });
    app.exec();
    ticker->cancel();
    model.tearDown();

    std::vector<double> ms;
    for (double seconds : paintClock.samples)
        ms.push_back(seconds * 1000);
    if (ms.empty()) {
        std::fprintf(stderr, "no readout was painted\n");
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("key press -> first painted readout frame, %zu of %d presses\n", ms.size(), presses);
    std::printf("  median %.2f ms, 90th percentile %.2f ms, worst %.2f ms (one frame at 60 Hz: 16.67 ms)\n", ms[ms.size() / 2],
                ms[std::min(ms.size() - 1, ms.size() * 9 / 10)], ms.back());
    return 0;
}
