// Frame cost of the notch's hover open and close, drawn through the real widget backing store on the
// offscreen platform. Run it at 1x and at 2x:
//     QT_QPA_PLATFORM=offscreen build/bench/bench_notch_frames
//     QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 build/bench/bench_notch_frames
// Each frame advances a virtual clock by one refresh and paints what that frame marked dirty; CPU is
// the whole process's (pool threads included), so painting handed to other threads is counted too.
#include "design/AnimationTicker.h"
#include "design/PanelLayout.h"
#include "notch/NotchViewModel.h"
#include "notch/PanelState.h"
#include "notch/surface/NotchRootView.h"
#include "notch/surface/PanelContent.h"
#include "preferences/AppSettings.h"
#include "design/AccessibilityPreferences.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedScreens.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QDir>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace quorvel;

namespace {

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

struct Frames {
    std::vector<double> costs;
    double total() const
    {
        double sum = 0;
        for (double c : costs)
            sum += c;
        return sum;
    }
    double worst() const { return costs.empty() ? 0 : *std::max_element(costs.begin(), costs.end()); }
};

// Steps the clock frame by frame until the surface rests, painting each frame as the window would.
Frames runAnimation(test::VirtualScheduler& clock, NotchViewModel& model, NotchRootView& view, QWidget& window,
                    const PanelState& target)
{
    Frames frames;
    for (int frame = 0; frame < 600; ++frame) {
        const double before = processCpuMs();
        clock.advance(1.0 / 60);
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents();
        frames.costs.push_back(processCpuMs() - before);
        if (model.panelState() == target && !view.isAnimating() && !AnimationTicker::shared().isRunning())
            break;
    }
    return frames;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvel"));
    test::SimulatedPlatform::install();
    AppSettings::shared().setPanelLayout(PanelLayout::columns);
    AppSettings::shared().setAmbientGlow(true);

    test::VirtualScheduler clock;
    NotchViewModel model;
    model.setMetrics(NotchMetrics{QSizeF(240, 32), test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080)), false});

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(800, 268);
    NotchRootView view(model, AppSettings::shared(), AccessibilityPreferences::shared(), &model.media(), &model.battery(),
                       &window);
    view.setContentFactory(buildPanelContent);
    view.resize(window.size());
    view.pointerLocation = [] { return QPoint(-1, -1); };
    window.show();
    QCoreApplication::processEvents();

    const int cycles = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int threadsBefore = threadCount();
    Frames all;
    double cycleTotal = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        model.hoverChanged(true);
        const Frames open = runAnimation(clock, model, view, window, PanelState::expanded());
        model.hoverChanged(false);
        const Frames close = runAnimation(clock, model, view, window, PanelState::collapsed());
        cycleTotal += open.total() + close.total();
        all.costs.insert(all.costs.end(), open.costs.begin(), open.costs.end());
        all.costs.insert(all.costs.end(), close.costs.begin(), close.costs.end());
    }
    std::vector<double> sorted = all.costs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::printf("scale %.1f: %d cycles, %zu frames; CPU per open+close %.2f ms; frame median %.3f ms, worst %.3f ms; "
                "threads %d -> %d\n",
                window.devicePixelRatioF(), cycles, all.costs.size(), cycleTotal / cycles, median, all.worst(),
                threadsBefore, threadCount());
    return 0;
}
