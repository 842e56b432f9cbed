#include "modules/FileDragSource.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace quorvel {

FileDragSource& FileDragSource::shared()
{
    static FileDragSource source;
    return source;
}

void FileDragSource::setRunner(Runner runner)
{
    runner_ = runner ? std::move(runner) : Runner(&FileDragSource::runNativeDrag);
}

Qt::DropAction FileDragSource::runNativeDrag(QDrag& drag, Qt::DropActions supported, Qt::DropAction proposed)
{
    return drag.exec(supported, proposed);
}

void FileDragSource::setDragging(bool dragging)
{
    if (dragging == isDragging_)
        return;
    isDragging_ = dragging;
    Q_EMIT isDraggingChanged(dragging);
}

Qt::DropAction FileDragSource::start(QWidget* source, const QList<QUrl>& urls, const QPixmap& image, const QPoint& hotSpot)
{
    if (urls.isEmpty() || !source || isDragging_)
        return Qt::IgnoreAction;
    // Qt disposes of the drag when it is done; until then the source widget owns it.
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    drag->setMimeData(mime);
    if (!image.isNull()) {
        drag->setPixmap(image);
        drag->setHotSpot(hotSpot);
    }
    setDragging(true);
    // Copy only: the receiver copies or links the files, and the shelf keeps them.
    const Qt::DropAction result = runner_(*drag, Qt::CopyAction, Qt::CopyAction);
    setDragging(false);
    return result;
}

} // namespace quorvel
