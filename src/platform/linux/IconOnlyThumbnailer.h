#pragma once

#include "platform/Thumbnailer.h"

namespace quorvel::platform::linux_backend {

// Makes no thumbnails, so every file is shown with its icon. Stands in until images are scaled.
class IconOnlyThumbnailer final : public Thumbnailer {
public:
    void requestThumbnail(const QUrl& file, const QSizeF& size, double scale, QObject* context,
                          std::function<void(std::optional<QImage>)> done) override;
};

} // namespace quorvel::platform::linux_backend
