// Feeds arbitrary adapter output to the engine in arbitrary chunks and every state it yields to the
// now-playing manager, with the real desktop-entry lookup over an empty applications folder.
#include "platform/Platform.h"
#include "platform/linux/DesktopWorkspace.h"
#include "services/MediaAdapterEngine.h"
#include "services/NowPlayingManager.h"
#include "support/CapturingLog.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace quorvel;

namespace {

// Members are destroyed in reverse order, so the engine, whose callback uses the manager, goes
// before the manager, and the temporary folder outlives them all.
struct Harness {
    QTemporaryDir root;
    test::VirtualScheduler clock;
    test::CapturingLog* log = nullptr;
    std::unique_ptr<platform::linux_backend::DesktopWorkspace> workspace;
    std::unique_ptr<NowPlayingManager> manager;
    std::unique_ptr<MediaAdapterEngine> engine;

    Harness()
    {
        // Both folders must exist before the writes below, because write() creates no parent
        // folders and aborts when a file can't be opened.
        QDir().mkpath(root.filePath(QStringLiteral("resources")));
        QDir().mkpath(root.filePath(QStringLiteral("share/applications")));
        write(QStringLiteral("resources/mediaremote-adapter.pl"), "exit 0;\n");
        write(QStringLiteral("resources/MediaRemoteAdapterLib.dat"), "library");
        write(QStringLiteral("mountinfo"), "");
        // Both variables name the same temporary folder, which keeps the system's and the user's
        // own applications out of the desktop-entry lookup.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("share"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("share"))));
        log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
        platform::install<platform::ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
        workspace = std::make_unique<platform::linux_backend::DesktopWorkspace>(root.filePath(QStringLiteral("mountinfo")));
        manager = std::make_unique<NowPlayingManager>(MediaAdapterEngine::Locations{}, *workspace);
        std::optional<MediaAdapterEngine::SetupError> error;
        // A null engine aborts in the constructor, so a broken setup stops the run at once and
        // never reaches the first input.
        engine = MediaAdapterEngine::create({root.filePath(QStringLiteral("resources")), root.filePath(QStringLiteral("data"))}, &error);
        if (!engine)
            std::abort();
        // The callback captures this, so the harness must stay at one address; it is allocated
        // once and never moved.
        engine->onUpdate = [this](const QJsonObject& payload) { manager->apply(payload); };
    }

    void write(const QString& relative, const QByteArray& contents)
    {
        QFile file(root.filePath(relative));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(contents);
    }
};

// Shared by all inputs, so state in the engine and manager carries over from one input to the
// next.
Harness* harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first for the target to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    harness = new Harness;
    return 0;
}

// The first byte picks the chunk size, so lines arrive split at every possible place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The size is 1 to 64 bytes: a first byte of 200 gives 1 + 8 = 9, and 19 payload bytes then
    // arrive as 9, 9 and 1.
    const std::size_t chunk = 1 + data[0] % 64;
    for (std::size_t offset = 1; offset < size; offset += chunk) {
        const std::size_t length = std::min(chunk, size - offset);
        harness->engine->ingest(QByteArray(reinterpret_cast<const char*>(data + offset), qsizetype(length)));
    }
    // Ends a line the input left open, so that it isn't joined to the start of the next input.
    harness->engine->ingest("\n");
    harness->clock.drainBackground();
    // The log keeps every line, so without this it would grow for the whole run.
    harness->log->lines.clear();
    return 0;
}
