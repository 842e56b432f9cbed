/*
 * Turns a left press into a file drag: the press composes one picture from the icons of the stored
 * files and hands it to the shared drag source together with the full list.
 */
#include "modules/MultiFileDragHandle.h"

#include "modules/FileDragSource.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorvel {

MultiFileDragHandle::MultiFileDragHandle(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::OpenHandCursor);
}

QList<QPoint> MultiFileDragHandle::iconOffsets(int count)
{
    QList<QPoint> offsets;
    // Caps the icons, not the files: twelve files give ten offsets, from (0, 0) to (45, 45).
    const int drawn = std::min(count, maximumFannedIcons);
    offsets.reserve(drawn);
    for (int i = 0; i < drawn; ++i)
        offsets.append(QPoint(fanStep * i, fanStep * i));
    return offsets;
}

QPixmap MultiFileDragHandle::composeDragImage(const QList<QUrl>& urls, double devicePixelRatio)
{
    const QList<QPoint> offsets = iconOffsets(static_cast<int>(urls.size()));
    if (offsets.isEmpty())
        return {};
    // The last icon reaches furthest, so it sets the size. Three files give 28 + 10 = 38, which is
    // 76 device pixels at a ratio of 2.
    const int side = iconSide + offsets.last().x();
    QPixmap image(qCeil(side * devicePixelRatio), qCeil(side * devicePixelRatio));
    // Set before painting starts, so the offsets below stay in logical pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const bool haveWorkspace = platform::isInstalled<platform::Workspace>();
    for (int i = 0; i < offsets.size(); ++i) {
        const QIcon icon = haveWorkspace ? platform::get<platform::Workspace>().iconForFile(urls[i].toLocalFile()) : QIcon();
        icon.paint(&painter, QRect(offsets[i], QSize(iconSide, iconSide)));
    }
    return image;
}

void MultiFileDragHandle::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget.
    if (event->button() != Qt::LeftButton || urls_.isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    const QPixmap image = composeDragImage(urls_, devicePixelRatioF());
    // The point is the centre of the first icon.
    FileDragSource::shared().start(this, urls_, image, QPoint(iconSide / 2, iconSide / 2));
}

} // namespace quorvel
