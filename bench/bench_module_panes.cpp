// Paint cost of the fullest module panes and the cost of building them as the panel opens: the
// clipboard list with 24 entries of which 4 images, the shelf with 50 files that all have their
// thumbnails, the timer's presets and its running and paused faces (past half its time); and the
// opening of a shelf of 500 files, where only the chips in sight are built. Each pane is built and
// painted the way the panel does (children included), at 1x, 1.5x and 2x, with the pointer over its
// second row, chip or preset, or over the timer's pause button. Besides the wall time per frame it
// gives the CPU per frame of the whole process and how often its other threads woke (Qt's thread
// pool, taking the painting's fills).
//
//     bench_module_panes [frames] [png=DIR]
//
// With png=DIR each pane's last frame is also saved as DIR/<pane>-<ratio>.png, for comparing two
// builds' pictures.

#include "design/AnimationTicker.h"
#include "design/Typography.h"
#include "modules/ClipboardList.h"
#include "modules/ClipboardRow.h"
#include "modules/PresetChip.h"
#include "modules/TimerControl.h"
#include "modules/TimerView.h"
#include "modules/TrayChip.h"
#include "notch/LiveActivityCenter.h"
#include "modules/TrayView.h"
#include "preferences/AppSettings.h"
#include "services/ClipboardManager.h"
#include "services/TimerModel.h"
#include "services/TrayModel.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedThumbnailer.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace quorvel;

namespace {

// RUSAGE_SELF adds up all threads of the process, so painting or loading done on other threads
// counts as well. Only the difference of two readings is of use.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Times the threads other than this one were run: each hand-over to Qt's pool wakes one of them.
long otherThreadsRuns()
{
    long runs = 0;
    const QString self = QString::number(gettid());
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self)
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (stat.open(QIODevice::ReadOnly))
            runs += QString::fromLatin1(stat.readAll()).split(QLatin1Char(' ')).value(2).toLong();
    }
    return runs;
}

QImage photo(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    // The remainder keeps the hue within 0 to 359. Seed 6 gives 222 here and 546 - 360 = 186
    // below, so neighbouring seeds yield visibly different pictures. Seeds must not be negative.
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 200, 220));
    gradient.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// With 24 entries, 0, 6, 12 and 18 become images, 3, 9, 15 and 21 links, and the other 16 plain
// text. The test for 6 has to come first, because its multiples are multiples of 3 too and would
// otherwise all turn into links.
ClipboardHistory fullHistory()
{
    ClipboardHistory history;
    for (int i = 0; i < ClipboardHistory::maximumItems; ++i) {
        if (i % 6 == 0) {
            const QImage image = photo(1600, 900, i);
            // 160 x 90 keeps the 16:9 shape of the source, so nothing is distorted. The index
            // gives each image entry bytes of its own.
            history.insert(ClipItem(ClipItem::Kind::image(image.scaled(160, 90), QByteArray::number(i)), QDateTime()));
        } else if (i % 3 == 0) {
            history.insert(ClipItem(ClipItem::Kind::text(QStringLiteral("https://example.org/articles/%1/a-long-path").arg(i)),
                                    QDateTime()));
        } else {
            // The text is repeated before the number is filled in: arg() replaces every %1 in the
            // string, so one call serves all twelve copies.
            history.insert(ClipItem(ClipItem::Kind::text(QString(QStringLiteral("Copied words number %1 ")).repeated(12).arg(i)),
                                    QDateTime()));
        }
    }
    return history;
}

struct Frames {
    double meanMs = 0;
    double worstMs = 0;
    double cpuMs = 0;
    double wakeups = 0;
};

// Puts the pointer over `part` as it would be while the panel is open under it.
void hover(QWidget* part)
{
    if (!part)
        return;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(part, &enter);
}

Frames paint(QWidget& pane, QSize size, double dpr, int frames, const QString& png, const std::function<QWidget*()>& pointed)
{
    pane.resize(size);
    pane.show();
    QCoreApplication::processEvents();
    hover(pointed());
    QImage target(size * dpr, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(dpr);
    Frames result;
    double total = 0;
    const double cpuBefore = cpuSeconds();
    const long runsBefore = otherThreadsRuns();
    for (int i = 0; i < frames; ++i) {
        target.fill(Qt::black);
        QElapsedTimer timer;
        timer.start();
        pane.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        result.worstMs = std::max(result.worstMs, ms);
    }
    result.cpuMs = (cpuSeconds() - cpuBefore) * 1000 / frames;
    result.wakeups = double(otherThreadsRuns() - runsBefore) / frames;
    result.meanMs = total / frames;
    if (!png.isEmpty())
        target.save(png);
    return result;
}

// CPU seconds per opening: the pane built and painted once, then dropped, as each opening of the panel
// builds its content anew.
double openingCost(const std::function<std::unique_ptr<QWidget>()>& build, QSize size, int openings)
{
    // One image, made before the first CPU reading, serves all openings, so allocating it is not
    // charged to the pane.
    QImage target(size * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    const double start = cpuSeconds();
    for (int i = 0; i < openings; ++i) {
        // The pane is destroyed at the end of each pass, before the final reading, so tearing it
        // down is part of the cost. The builder must hand over a new pane on every call.
        std::unique_ptr<QWidget> pane = build();
        pane->resize(size);
        pane->show();
        QCoreApplication::processEvents();
        target.fill(Qt::black);
        pane->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return (cpuSeconds() - start) / openings;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const test::SimulatedPlatform platform = test::SimulatedPlatform::install();
    installApplicationFont();
    test::VirtualScheduler clock;
    AnimationTicker::shared().setInstantAnimations(true);
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    ClipboardManager clipboard;
    clipboard.setHistory(fullHistory());

    QTemporaryDir dir;
    const auto shelfOf = [&](TrayModel& shelf, int count, const QString& prefix) {
        shelf.clear();
        QList<QUrl> files;
        for (int i = 0; i < count; ++i) {
            QFile file(dir.filePath(QStringLiteral("%1-%2.jpg").arg(prefix).arg(i)));
            file.open(QIODevice::WriteOnly);
            files.append(QUrl::fromLocalFile(file.fileName()));
        }
        shelf.add(files);
        for (int i = 0; i < files.size(); ++i)
            platform.thumbnails->respond(files[i], photo(160, 120, i));
        clock.runUntilIdle();
    };
    TrayModel tray;
    shelfOf(tray, 50, QStringLiteral("photo"));
    LiveActivityCenter activities;
    TimerModel idleTimer(&activities);
    TimerModel runningTimer(&activities);
    TimerModel pausedTimer(&activities);
    runningTimer.start(300);
    pausedTimer.start(300);
    clock.advance(170);
    pausedTimer.pause();

    QString pngFolder;
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLatin1(argv[i]).startsWith(QLatin1String("png=")))
            pngFolder = QString::fromLatin1(argv[i]).mid(4);
    }
    if (!pngFolder.isEmpty())
        QDir().mkpath(pngFolder);
    const auto png = [&](const char* pane, double dpr) {
        return pngFolder.isEmpty() ? QString() : QStringLiteral("%1/%2-%3.png").arg(pngFolder, QLatin1String(pane)).arg(dpr);
    };
    const auto report = [](const char* pane, const char* size, double dpr, const Frames& f) {
        std::printf("%-33s %-9s %-4.1f %7.3f  %8.3f  %7.3f  %7.1f\n", pane, size, dpr, f.meanMs, f.worstMs, f.cpuMs, f.wakeups);
    };
    std::printf("pane                              size      dpr  mean ms  worst ms  CPU ms  wakeups (per frame)\n");
    for (double dpr : {1.0, 1.5, 2.0}) {
        {
            ClipboardList list(clipboard, false, true);
            report("clipboard, full (24, 4 images)", "488x146", dpr,
                   paint(list, {488, 146}, dpr, frames, png("clipboard-full", dpr), [&] { return list.rows().value(1); }));
        }
        {
            ClipboardList list(clipboard, true, false);
            report("clipboard, compact", "160x146", dpr,
                   paint(list, {160, 146}, dpr, frames, png("clipboard-compact", dpr), [&] { return list.rows().value(1); }));
        }
        {
            TrayView shelf(tray, true);
            report("shelf, full (50 thumbnails)", "488x146", dpr,
                   paint(shelf, {488, 146}, dpr, frames, png("shelf-full", dpr), [&] { return shelf.chips().value(1); }));
        }
        {
            TrayView shelf(tray, false);
            report("shelf, compact", "160x146", dpr,
                   paint(shelf, {160, 146}, dpr, frames, png("shelf-compact", dpr), [&] { return shelf.chips().value(1); }));
        }
        {
            TimerView presets(idleTimer, false, true, AppSettings::shared());
            report("timer, presets", "488x146", dpr, paint(presets, {488, 146}, dpr, frames, png("timer-presets", dpr), [&] {
                       return presets.findChildren<PresetChip*>().value(1);
                   }));
        }
        {
            TimerView running(runningTimer, false, true, AppSettings::shared());
            report("timer, running", "488x146", dpr,
                   paint(running, {488, 146}, dpr, frames, png("timer-running", dpr), [&] { return running.playPauseControl(); }));
        }
        {
            TimerView paused(pausedTimer, false, true, AppSettings::shared());
            report("timer, paused", "488x146", dpr,
                   paint(paused, {488, 146}, dpr, frames, png("timer-paused", dpr), [&] { return paused.playPauseControl(); }));
        }
    }
    const int openings = 50;
    std::printf("\nCPU per opening (built, laid out and painted once at 2x), over %d openings:\n", openings);
    std::printf("clipboard list, full: %.3f ms\n",
                1000 * openingCost([&] { return std::make_unique<ClipboardList>(clipboard, false, true); }, {488, 146}, openings));
    std::printf("shelf, full:          %.3f ms\n",
                1000 * openingCost([&] { return std::make_unique<TrayView>(tray, true); }, {488, 146}, openings));
    tray.clear();
    clock.runUntilIdle();
    TrayModel large;
    shelfOf(large, 500, QStringLiteral("large"));
    std::printf("shelf, 500 files:     %.3f ms\n",
                1000 * openingCost([&] { return std::make_unique<TrayView>(large, true); }, {488, 146}, openings));
    return 0;
}
