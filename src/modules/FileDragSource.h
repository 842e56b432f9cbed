#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QUrl>

#include <functional>

class QDrag;
class QWidget;

namespace quorvel {

// Hands shelf files to other programs by drag and drop (XDND on X11): the files' URLs, offered for
// copying only, so the receiver copies or links them and the shelf keeps them. While a drag that
// started here runs, the notch must stay open although the pointer leaves it: `isDragging` tells.
class FileDragSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)
public:
    // Runs a prepared drag to its end and answers what the receiver did. The default runs QDrag's
    // own loop; tests install one that records the drag instead.
    using Runner = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions supported, Qt::DropAction proposed)>;

    static FileDragSource& shared();

    // Drags `urls` out of `source`, showing `image` under the pointer at `hotSpot`. Nothing for an
    // empty list.
    Qt::DropAction start(QWidget* source, const QList<QUrl>& urls, const QPixmap& image, const QPoint& hotSpot);

    bool isDragging() const { return isDragging_; }
    void setRunner(Runner runner);
    static Qt::DropAction runNativeDrag(QDrag& drag, Qt::DropActions supported, Qt::DropAction proposed);

Q_SIGNALS:
    void isDraggingChanged(bool isDragging);

private:
    FileDragSource() = default;
    void setDragging(bool dragging);

    Runner runner_ = &FileDragSource::runNativeDrag;
    bool isDragging_ = false;
};

} // namespace quorvel
