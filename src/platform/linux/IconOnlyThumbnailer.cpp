/*
 * Answers every thumbnail request with no image, whatever the file, size or scale, posting the
 * answer to the main queue with the caller's context.
 */
#include "platform/linux/IconOnlyThumbnailer.h"

#include "foundation/MainQueue.h"

namespace quorvel::platform::linux_backend {

void IconOnlyThumbnailer::requestThumbnail(const QUrl&, const QSizeF&, double, QObject* context,
                                           std::function<void(std::optional<QImage>)> done)
{
    mainQueue::async(context, [done = std::move(done)] { done(std::nullopt); });
}

} // namespace quorvel::platform::linux_backend
