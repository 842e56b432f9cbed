#include "services/MediaAdapterEngine.h"

#include "platform/Platform.h"

#include <QStandardPaths>

namespace quorvel {

MediaAdapterEngine::Locations MediaAdapterEngine::Locations::standard()
{
    return {QStringLiteral(QUORVEL_RESOURCE_DIR), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
}

void MediaAdapterEngine::probe(QObject*, const Locations&, std::function<void(std::unique_ptr<MediaAdapterEngine>)>) {}

MediaAdapterEngine::~MediaAdapterEngine() = default;

void MediaAdapterEngine::start() {}
void MediaAdapterEngine::stop() {}
void MediaAdapterEngine::send(Command) {}
void MediaAdapterEngine::seek(double) {}

} // namespace quorvel
