/*
 * Turns a local image file into a small picture for display. requestThumbnail converts the size to
 * device pixels and hands decode to a background queue, whose result goes to the caller's
 * callback. decode rules out unsuitable files by type and stated size before it reads any pixels.
 */
#include "platform/linux/ImageThumbnailer.h"

#include "foundation/Background.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace quorvel::platform::linux_backend {

void ImageThumbnailer::requestThumbnail(const QUrl& file, const QSizeF& size, double scale, QObject* context,
                                        std::function<void(std::optional<QImage>)> done)
{
    // Rounded up so that the picture isn't a pixel short: 25 points at scale 1.5 are 37.5, so 38
    // pixels.
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    background::run(
        queueLabel, context,
        [path, pixels, scale]() -> std::optional<QImage> {
            std::optional<QImage> image = path.isEmpty() ? std::nullopt : decode(path, pixels);
            if (image)
                image->setDevicePixelRatio(scale);
            return image;
        },
        std::move(done));
}

std::optional<QImage> ImageThumbnailer::decode(const QString& path, const QSize& pixels)
{
    if (!QFileInfo(path).isFile() || pixels.isEmpty())
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true); // photos upright, as their camera meant
    if (!reader.canRead())
        return std::nullopt;
    const QSize stored = reader.size();
    // Widened before multiplying, since 65536 x 65536 would overflow an int and could slip under
    // the limit.
    if (!stored.isValid() || qint64(stored.width()) * stored.height() > maximumPixels)
        return std::nullopt;
    // Very thin images would scale to nothing: 4000 x 10 fitted into 64 x 64 gives 64 x 0, which
    // expandedTo raises to 64 x 1.
    if (stored.width() > pixels.width() || stored.height() > pixels.height())
        reader.setScaledSize(stored.scaled(pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace quorvel::platform::linux_backend
