// Main-thread cost of the now-playing stream: adapter output fed to the engine's line ingest in
// pipe-sized chunks, each state handed to the manager. Typical 2 KB states, with a 500 KB artwork
// state every hundred lines; the artwork's decoding runs on its own queue and is not counted.
//
//     bench_adapter_ingest [lines]

#include "foundation/Scheduler.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/QProcessLauncher.h"
#include "services/MediaAdapterEngine.h"
#include "services/NowPlayingManager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace quorvel;

namespace {

constexpr qsizetype chunkBytes = 64 * 1024; // what one read of a pipe delivers at most
// The remainder test in streamOutput() puts the picture on the last line of each hundred (index
// 99, 199 and so on), so a run of fewer than 100 lines carries no artwork at all.
constexpr int artworkEvery = 100;

// User plus system time of the calling thread alone. RUSAGE_THREAD is what leaves the artwork
// queue's work out of the figures, so both readings in run() have to be taken on the main thread.
double mainThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Noise does not compress: a 360 by 360 picture gives about 500 KB of base64.
QString artworkBase64(quint32 seed)
{
    // 360 x 360 pixels at three colour bytes are 388,800 bytes; base64 turns every 3 bytes into 4
    // characters, which makes about 518,000.
    QImage image(360, 360, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    // The generator is seeded, so a given seed yields the same picture on each run. The OR sets
    // the top byte to 0xff, the value Format_RGB32 expects there, and leaves the random colour
    // bits alone.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

QByteArray stateLine(int index, const QString& artwork)
{
    // The title changes every ten lines while the elapsed time climbs on every line: index 20
    // gives "Track 2" at 3.0 s, index 29 still "Track 2" at 4.35 s. Consecutive states therefore
    // always differ.
    QJsonObject payload{{"title", QStringLiteral("Track %1").arg(index / 10)},
                        {"artist", "Some Artist"},
                        {"album", "Some Album"},
                        {"bundleIdentifier", "org.example.Player"},
                        {"duration", 245.3},
                        {"elapsedTime", index * 0.15},
                        {"playing", true},
                        {"playbackRate", 1.0}};
    if (!artwork.isEmpty())
        payload.insert("artworkData", artwork);
    // Players send more than the program reads (track ids, URLs, chapter data): pad to about 2 KB.
    const qsizetype bare = QJsonDocument(payload).toJson(QJsonDocument::Compact).size();
    // The size is measured before the padding goes in, so the "extra" key and the outer "data"
    // object come on top and a line ends slightly above 2000 bytes. The lower bound of 0 keeps the
    // string length from going negative. Artwork lines are far larger already and get no padding.
    if (artwork.isEmpty())
        payload.insert("extra", QString(std::max<qsizetype>(0, 2000 - bare), QLatin1Char('x')));
    const QJsonObject line{{"type", "data"}, {"payload", payload}};
    // Compact JSON holds no line breaks of its own, so this newline is the only one and marks the
    // end of the state.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray streamOutput(int lines, bool withArtwork)
{
    // Both pictures are encoded once and reused, as encoding noise for each artwork line would
    // dominate the preparation.
    const QString artworks[2] = {artworkBase64(1), artworkBase64(2)};
    QByteArray output;
    for (int index = 0; index < lines; ++index) {
        const bool artworkLine = withArtwork && index % artworkEvery == artworkEvery - 1;
        // The two pictures take turns: index 99 gets the first, 199 the second, 299 the first
        // again. Each artwork state thus brings a picture other than the one before it.
        output += stateLine(index, artworkLine ? artworks[(index / artworkEvery) % 2] : QString());
    }
    return output;
}

// Puts placeholder files under the expected names, then creates the engine on them. Returns null
// after printing the reason if set-up fails. Both locations lie inside the directory, so the
// caller must keep it alive for as long as the engine.
std::unique_ptr<MediaAdapterEngine> engineOnStandInResources(const QTemporaryDir& dir)
{
    const QString resources = dir.filePath("resources");
    QDir().mkpath(resources);
    for (const char* name : {"mediaremote-adapter.pl", "MediaRemoteAdapterLib.dat"}) {
        QFile file(resources + '/' + name);
        file.open(QIODevice::WriteOnly);
        file.write("stand-in");
    }
    std::optional<MediaAdapterEngine::SetupError> error;
    auto engine = MediaAdapterEngine::create({resources, dir.filePath("data")}, &error);
    if (!engine)
        std::fprintf(stderr, "engine set-up failed: %s\n", qPrintable(error->errorDescription()));
    return engine;
}

struct Figures {
    qsizetype bytes = 0;
    int payloads = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

// Feeds the whole output through the engine into a fresh manager, so no track state carries over
// from an earlier manager. Only the chunk loop lies between the clock readings.
Figures run(MediaAdapterEngine& engine, const QByteArray& output)
{
    Figures figures;
    engine.onUpdate = nullptr;
    NowPlayingManager manager(MediaAdapterEngine::Locations{}, platform::get<platform::Workspace>());
    engine.onUpdate = [&](const QJsonObject& payload) {
        manager.apply(payload);
        ++figures.payloads;
    };
    const double wallStart = Scheduler::current().uptime();
    const double cpuStart = mainThreadCpuSeconds();
    // Chunks are cut by size alone and ignore line ends, so the engine has to join lines across
    // calls: a 518 KB artwork line is spread over eight or more chunks. mid() shortens the last
    // chunk by itself.
    for (qsizetype at = 0; at < output.size(); at += chunkBytes) {
        engine.ingest(output.mid(at, chunkBytes));
        QCoreApplication::processEvents(); // the states posted to the main queue
    }
    figures.cpuSeconds = mainThreadCpuSeconds() - cpuStart;
    figures.wallSeconds = Scheduler::current().uptime() - wallStart;
    figures.bytes = output.size();
    // The callback refers to the local manager and figures while the engine outlives this call, so
    // it must be gone before they are destroyed.
    engine.onUpdate = nullptr;
    return figures;
}

void print(const char* label, const Figures& figures)
{
    std::printf("%s\n", label);
    std::printf("  %d payloads, %.1f MB in %.3f s wall, %.3f s main-thread CPU\n", figures.payloads,
                static_cast<double>(figures.bytes) / 1e6, figures.wallSeconds, figures.cpuSeconds);
    std::printf("  throughput: %.1f MB/s (wall)\n", static_cast<double>(figures.bytes) / 1e6 / figures.wallSeconds);
    std::printf("  main-thread cost per payload: %.1f us CPU, %.1f us wall\n",
                figures.cpuSeconds * 1e6 / figures.payloads, figures.wallSeconds * 1e6 / figures.payloads);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    // Has to come before run(), which fetches this workspace for its manager.
    platform::install<platform::Workspace>(std::make_unique<platform::linux_backend::DesktopWorkspace>());
    // Set-up needs a launcher; nothing is launched, the output is fed in-process.
    platform::install<platform::ProcessLauncher>(std::make_unique<platform::linux_backend::QProcessLauncher>());
    QTemporaryDir dir;
    const auto engine = engineOnStandInResources(dir);
    if (!engine)
        return 1;

    // Both streams are built completely before anything is timed, so producing the JSON and the
    // PNGs costs the figures nothing.
    const QByteArray plain = streamOutput(lines, false);
    const QByteArray mixed = streamOutput(lines, true);
    run(*engine, plain.left(plain.size() / 10)); // warm-up
    print("2 KB states only:", run(*engine, plain));
    print("2 KB states, a 500 KB artwork state every 100 lines:", run(*engine, mixed));
    return 0;
}
