// Frame cost of the notch's hover open and close, drawn through the real widget backing store on the
// offscreen platform. Run it at 1x and at 2x:
//     QT_QPA_PLATFORM=offscreen build/bench/bench_notch_frames
//     QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 build/bench/bench_notch_frames
// With "media" after the cycle count a track with a 600 x 600 cover plays, so every cycle runs between
// the media peek and the open panel and the artwork morphs both ways:
//     QT_QPA_PLATFORM=offscreen build/bench/bench_notch_frames 10 media
// With "frames" among the arguments, every frame's cost of each cycle is printed too, open then close.
// With "noglow" the ambient glow is off, which shows what the glow's strokes cost of a media cycle.
// With "png=DIR" every animation frame is also saved twice, for comparing two builds' pictures: as
// QWidget::grab draws the whole window afresh (DIR/frame-NNNN.png) and as the window's backing store
// holds it after the frame's partial repaints, which is what the screen shows (DIR/shown-NNNN.png);
// the timings are then not worth reading.
// Each frame advances a virtual clock by one refresh and paints what that frame marked dirty; CPU is
// the whole process's (pool threads included), so painting handed to other threads is counted too.
#include "design/AnimationTicker.h"
#include "design/PanelLayout.h"
#include "notch/NotchViewModel.h"
#include "notch/PanelState.h"
#include "notch/surface/ArtworkMorph.h"
#include "notch/surface/NotchRootView.h"
#include "notch/surface/PanelContent.h"
#include "preferences/AppSettings.h"
#include "design/AccessibilityPreferences.h"
#include "design/SymbolPainter.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedScreens.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QBackingStore>
#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>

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

QString coverBase64()
{
    QImage cover(600, 600, QImage::Format_RGB32);
    QPainter painter(&cover);
    QLinearGradient gradient(0, 0, 600, 600);
    gradient.setColorAt(0, QColor(200, 40, 60));
    gradient.setColorAt(1, QColor(30, 60, 200));
    painter.fillRect(cover.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

QString savedFramesDir;
int savedFrames = 0;

void saveFrame(QWidget& window)
{
    if (savedFramesDir.isEmpty())
        return;
    const QString number = QStringLiteral("%1").arg(savedFrames++, 4, 10, QLatin1Char('0'));
    window.grab().save(QStringLiteral("%1/frame-%2.png").arg(savedFramesDir, number));
    // The offscreen platform's backing store paints into an image.
    QPaintDevice* shown = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
    if (shown && shown->devType() == QInternal::Image)
        static_cast<QImage*>(shown)->save(QStringLiteral("%1/shown-%2.png").arg(savedFramesDir, number));
}

// Steps the clock frame by frame until the surface rests, painting each frame as the window would.
// Playing media keeps the ticker running (the equaliser, the bar): then the surface resting is the end.
// Frames painted while the artwork travels are also kept in `morphFrames`.
Frames runAnimation(test::VirtualScheduler& clock, NotchViewModel& model, NotchRootView& view, QWidget& window,
                    const PanelState& target, bool mediaPlays = false, Frames* morphFrames = nullptr)
{
    Frames frames;
    const ArtworkMorph* morph = view.findChild<ArtworkMorph*>();
    for (int frame = 0; frame < 600; ++frame) {
        const bool travelling = morph && morph->isTravelling();
        const double before = processCpuMs();
        clock.advance(1.0 / 60);
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents();
        frames.costs.push_back(processCpuMs() - before);
        saveFrame(window);
        if (travelling && morphFrames)
            morphFrames->costs.push_back(frames.costs.back());
        const bool resting = !view.isAnimating() && !(morph && morph->isTravelling());
        if (model.panelState() == target && resting && (mediaPlays || !AnimationTicker::shared().isRunning()))
            break;
    }
    return frames;
}

// A second of the media peek at rest, its equaliser moving, frame by frame.
Frames restingSecond(test::VirtualScheduler& clock, QWidget& window)
{
    Frames frames;
    for (int frame = 0; frame < 60; ++frame) {
        const double before = processCpuMs();
        clock.advance(1.0 / 60);
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents();
        frames.costs.push_back(processCpuMs() - before);
    }
    return frames;
}

double median(std::vector<double> costs)
{
    std::sort(costs.begin(), costs.end());
    return costs.empty() ? 0 : costs[costs.size() / 2];
}

void printCycle(int cycle, const Frames& open, const Frames& close)
{
    std::printf("cycle %d open:", cycle);
    for (double c : open.costs)
        std::printf(" %.2f", c);
    std::printf("\ncycle %d close:", cycle);
    for (double c : close.costs)
        std::printf(" %.2f", c);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvel"));
    test::SimulatedPlatform::install();
    AppSettings::shared().setPanelLayout(PanelLayout::columns);
    const int cycles = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    bool withMedia = false;
    bool printFrames = false;
    bool glow = true;
    for (int i = 2; i < argc; ++i) {
        withMedia = withMedia || QByteArray(argv[i]) == "media";
        printFrames = printFrames || QByteArray(argv[i]) == "frames";
        glow = glow && QByteArray(argv[i]) != "noglow";
        if (QByteArray(argv[i]).startsWith("png="))
            savedFramesDir = QString::fromLocal8Bit(argv[i] + 4);
    }
    AppSettings::shared().setAmbientGlow(glow);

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

    const PanelState rest = withMedia ? PanelState::mediaPeek() : PanelState::collapsed();
    if (withMedia) {
        model.media().apply(QJsonObject{{"title", "Song"}, {"artist", "Artist"}, {"playing", true}, {"duration", 200},
                                        {"artworkData", coverBase64()}});
        clock.drainBackground();
        runAnimation(clock, model, view, window, rest, true);
    }
    if (qEnvironmentVariableIsSet("WARM_SYMBOL")) {
        QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        double t = processCpuMs();
        drawSymbol(p, QRectF(0, 0, 20, 20), QStringLiteral("cup.and.saucer"), Qt::white);
        std::printf("symbol warm %.2f ms\n", processCpuMs() - t);
    }
    const int threadsBefore = threadCount();
    Frames all;
    Frames morphing;
    double cycleTotal = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        model.hoverChanged(true);
        const Frames open = runAnimation(clock, model, view, window, PanelState::expanded(), withMedia, &morphing);
        model.hoverChanged(false);
        const Frames close = runAnimation(clock, model, view, window, rest, withMedia, &morphing);
        cycleTotal += open.total() + close.total();
        if (printFrames)
            printCycle(cycle, open, close);
        all.costs.insert(all.costs.end(), open.costs.begin(), open.costs.end());
        all.costs.insert(all.costs.end(), close.costs.begin(), close.costs.end());
    }
    std::printf("scale %.1f: %d cycles, %zu frames; CPU per open+close %.2f ms; frame median %.3f ms, worst %.3f ms; "
                "threads %d -> %d\n",
                window.devicePixelRatioF(), cycles, all.costs.size(), cycleTotal / cycles, median(all.costs), all.worst(),
                threadsBefore, threadCount());
    if (withMedia) {
        std::printf("frames with the artwork travelling: %zu, median %.3f ms, worst %.3f ms\n", morphing.costs.size(),
                    median(morphing.costs), morphing.worst());
        const Frames resting = restingSecond(clock, window);
        std::printf("one second at rest in the media peek: %zu frames, CPU %.2f ms, frame median %.3f ms\n",
                    resting.costs.size(), resting.total(), median(resting.costs));
    }
    return 0;
}
