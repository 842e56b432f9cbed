#pragma once

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorvel::platform {

// Thumbnails of files' contents (a picture of an image or document, not the file's icon).
class Thumbnailer {
public:
    virtual ~Thumbnailer() = default;

    // Asks for a thumbnail of the file fitting `size` logical pixels at `scale` device pixels per
    // logical pixel. `done` runs once on the main queue, always after the call has returned, and not
    // at all when `context` is gone by then; it gets no image when the file has no thumbnail, in which
    // case the caller shows the file's icon.
    virtual void requestThumbnail(const QUrl& file, const QSizeF& size, double scale, QObject* context,
                                  std::function<void(std::optional<QImage>)> done) = 0;
};

} // namespace quorvel::platform
