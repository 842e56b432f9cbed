// Paint cost of the fullest module panes and the cost of building them as the panel opens: the
// clipboard list with 24 entries of which 4 images, and the shelf with 50 files that all have their
// thumbnails; and the opening of a shelf of 500 files, where only the chips in sight are built. Each pane
// is built and painted the way the panel does (children included), at 1x and 2x.
//
//     bench_module_panes [frames]

#include "design/AnimationTicker.h"
#include "design/Typography.h"
#include "modules/ClipboardList.h"
#include "modules/TrayView.h"
#include "preferences/AppSettings.h"
#include "services/ClipboardManager.h"
#include "services/TrayModel.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedThumbnailer.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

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
};

// Wall time for painting one pane again and again. The pane is shown and its pending events are
// handled before the first timer starts, so layout stays out of the figures, while the first paint
// is included and may well be the worst. The frame count must be at least 1, as the mean divides
// by it.
Frames paint(QWidget& pane, QSize size, double dpr, int frames)
{
    pane.resize(size);
    pane.show();
    QCoreApplication::processEvents();
    QImage target(size * dpr, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(dpr);
    Frames result;
    double total = 0;
    for (int i = 0; i < frames; ++i) {
        target.fill(Qt::black);
        QElapsedTimer timer;
        timer.start();
        pane.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        result.worstMs = std::max(result.worstMs, ms);
    }
    result.meanMs = total / frames;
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
    // Qt reads this variable while the application object is constructed, so it has to be set
    // first. It replaces whatever platform the caller's environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const test::SimulatedPlatform platform = test::SimulatedPlatform::install();
    installApplicationFont();
    test::VirtualScheduler clock;
    // paint() does not step the virtual clock between frames, so an animation would stay stuck
    // part of the way. Made instant, the panes are measured in their final look.
    AnimationTicker::shared().setInstantAnimations(true);
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    ClipboardManager clipboard;
    clipboard.setHistory(fullHistory());

    QTemporaryDir dir;
    // Fills a shelf with empty files that exist on disk and answers the thumbnail request of each
    // with a picture of its own. The answers have to follow add(), and running the clock until
    // idle lets the resulting updates finish before anything is measured. The prefix keeps the
    // names of the two shelves apart in their common directory.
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

    std::printf("pane                              size      dpr  mean ms  worst ms\n");
    for (double dpr : {1.0, 2.0}) {
        {
            // Each pane lives in a block of its own and is gone before the next one is built, so
            // no two of them are alive during a measurement.
            ClipboardList list(clipboard, false, true);
            const Frames f = paint(list, {488, 146}, dpr, frames);
            std::printf("clipboard, full (24, 4 images)    488x146   %.0f   %7.3f  %8.3f\n", dpr, f.meanMs, f.worstMs);
        }
        {
            ClipboardList list(clipboard, true, false);
            const Frames f = paint(list, {160, 146}, dpr, frames);
            std::printf("clipboard, compact                160x146   %.0f   %7.3f  %8.3f\n", dpr, f.meanMs, f.worstMs);
        }
        {
            TrayView shelf(tray, true);
            const Frames f = paint(shelf, {488, 146}, dpr, frames);
            std::printf("shelf, full (50 thumbnails)       488x146   %.0f   %7.3f  %8.3f\n", dpr, f.meanMs, f.worstMs);
        }
        {
            TrayView shelf(tray, false);
            const Frames f = paint(shelf, {160, 146}, dpr, frames);
            std::printf("shelf, compact                    160x146   %.0f   %7.3f  %8.3f\n", dpr, f.meanMs, f.worstMs);
        }
    }
    const int openings = 50;
    std::printf("\nCPU per opening (built, laid out and painted once at 2x), over %d openings:\n", openings);
    std::printf("clipboard list, full: %.3f ms\n",
                1000 * openingCost([&] { return std::make_unique<ClipboardList>(clipboard, false, true); }, {488, 146}, openings));
    std::printf("shelf, full:          %.3f ms\n",
                1000 * openingCost([&] { return std::make_unique<TrayView>(tray, true); }, {488, 146}, openings));
    // The small shelf is emptied and its remaining work run before the large one is filled, so
    // none of it falls into the last measurement.
    tray.clear();
    clock.runUntilIdle();
    TrayModel large;
    shelfOf(large, 500, QStringLiteral("large"));
    std::printf("shelf, 500 files:     %.3f ms\n",
                1000 * openingCost([&] { return std::make_unique<TrayView>(large, true); }, {488, 146}, openings));
    return 0;
}
