#include "services/NowPlayingManager.h"

#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace quorvel {

NowPlayingManager::NowPlayingManager(QObject* parent)
    : NowPlayingManager(MediaAdapterEngine::Locations::standard(), platform::get<platform::Workspace>(), parent)
{
}

NowPlayingManager::NowPlayingManager(MediaAdapterEngine::Locations locations, platform::Workspace& workspace, QObject* parent)
    : QObject(parent), locations_(std::move(locations)), workspace_(workspace)
{
}

NowPlayingManager::~NowPlayingManager() = default;

void NowPlayingManager::start() {}
void NowPlayingManager::stop() {}
void NowPlayingManager::send(MediaAdapterEngine::Command) {}
void NowPlayingManager::seek(double) {}
double NowPlayingManager::liveElapsed() const { return 0; }
void NowPlayingManager::apply(const QJsonObject&) {}

} // namespace quorvel
