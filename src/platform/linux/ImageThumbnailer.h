#pragma once

#include "platform/Thumbnailer.h"

namespace quorvel::platform::linux_backend {

// Thumbnails of image files, decoded off the main thread straight at the requested size with
// QImageReader. Anything else (a folder, a document, an image too large to decode safely, a file that
// is gone) gets no thumbnail, so the caller shows the file's icon.
class ImageThumbnailer final : public Thumbnailer {
public:
    // Images with more pixels than this are not decoded at all: too slow for a small picture. (Memory
    // is bounded further by QImageReader's allocation limit, 256 MiB by default.)
    static constexpr qint64 maximumPixels = qint64(16384) * 16384;
    // The serial queue the images are decoded on, one at a time.
    static inline const QString queueLabel = QStringLiteral("quorvel.thumbnails");

    void requestThumbnail(const QUrl& file, const QSizeF& size, double scale, QObject* context,
                          std::function<void(std::optional<QImage>)> done) override;

private:
    // Decodes the image at `path` to fit `pixels` (never enlarged); absent when it is no readable image.
    // Blocking; safe on any thread.
    static std::optional<QImage> decode(const QString& path, const QSize& pixels);
};

} // namespace quorvel::platform::linux_backend
