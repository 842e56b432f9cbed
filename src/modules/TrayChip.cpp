/*
 * Shows one shelf item as a hoverable, draggable thumbnail. The hover value drives the lift and
 * shadow while the transition drives position, fade and entry scale; both ask for repaints, and
 * paintEvent combines them. The rounded pixmap is made on first need by thumbnail(), for painting
 * or for a drag, and is dropped by setItem when the picture changes. A press on the thumbnail is
 * remembered and becomes a file drag once the pointer has moved far enough. After leave() the chip
 * deletes itself, so its owner must let go of the pointer.
 */
#include "modules/TrayChip.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/InkCache.h"
#include "design/NotchColors.h"
#include "design/PressableButton.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "foundation/MainQueue.h"
#include "modules/FileDragSource.h"
#include "modules/RestingInk.h"
#include "modules/RoundedThumbnail.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace quorvel {

namespace {
constexpr double kRemoveSymbolSize = 12;
const QColor kRemoveDisc(0, 0, 0, 153);

// The remove button's xmark in white on a dark disc.
class RemoveButton : public PressableButton {
public:
    explicit RemoveButton(QWidget* parent)
        : PressableButton(parent)
    {
    }

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override
    {
        const QRectF disc(bounds.center().x() - kRemoveSymbolSize / 2, bounds.center().y() - kRemoveSymbolSize / 2,
                          kRemoveSymbolSize, kRemoveSymbolSize);
        QPainterPath shape;
        shape.addEllipse(disc); // the outline Qt fills for drawEllipse
        fillResting(painter, shape, kRemoveDisc);
        drawSymbol(painter, disc.adjusted(2.5, 2.5, -2.5, -2.5), "xmark"_sym, Qt::white);
    }
};
} // namespace

TrayChip::TrayChip(const TrayItem& item, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , item_(item)
    , hover_(0)
    , remove_(new RemoveButton(this))
{
    hover_.setOnFrame([this] { update(); });
    transition_.setOnFrame([this] { update(); });
    // The transition reports the position and the widget moves itself there, so callers place a
    // chip through transition().
    transition_.setOnMoved([this](QPointF position) { move(position.toPoint()); });
    setFixedSize(chipSize());
    setToolTip(helpText(item));
    remove_->setGeometry(QRectF(width() - removeSide, 0, removeSide, removeSide).toRect());
    remove_->setToolTip(helpText(item));
    remove_->hide();
    connect(remove_, &QAbstractButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });
}

ContentTransition TrayChip::comingAndGoing()
{
    // Both ways follow the grid's own change.
    return {{0, enteringScale, std::nullopt}, {0, enteringScale, std::nullopt}};
}

void TrayChip::leave(const Animation& animation)
{
    // Ends the hover by hand, which also hides the remove button; enter events no longer arrive
    // once the chip ignores the mouse.
    setHovering(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Deleted in a later turn: the end is noticed inside a step of the chip's own animation.
    transition_.setOnGone([this] { mainQueue::async(this, [this] { delete this; }); });
    transition_.remove(comingAndGoing(), animation);
}

QRectF TrayChip::thumbnailRect()
{
    // The 44 point thumbnail starts 4 points down in a 48 point chip, so the 14 point remove
    // button at the top right covers 10 points of its corner each way.
    return {0, removeOverhang, side, side};
}

QSize TrayChip::chipSize()
{
    return {qCeil(side + removeOverhang), qCeil(side + removeOverhang)};
}

QString TrayChip::helpText(const TrayItem& item)
{
    return QFileInfo(item.url.path()).fileName();
}

void TrayChip::setItem(const TrayItem& item)
{
    if (item == item_)
        return;
    // Two absent thumbnails, or two with the same cache key, count as the same picture; then the
    // rendered pixmap is kept.
    const bool newPicture = !(item.thumbnail.has_value() == item_.thumbnail.has_value()
                              && (!item.thumbnail || item.thumbnail->cacheKey() == item_.thumbnail->cacheKey()));
    item_ = item;
    if (newPicture)
        thumbnail_ = QPixmap();
    update();
}

void TrayChip::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    remove_->setVisible(hovering);
    hover_.animateTo(hovering ? 1 : 0, HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

void TrayChip::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void TrayChip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void TrayChip::mousePressEvent(QMouseEvent* event)
{
    // A press with another button, or beside the thumbnail, clears the start point, so no drag can
    // grow out of it.
    if (event->button() == Qt::LeftButton && thumbnailRect().contains(event->position()))
        pressedAt_ = event->position().toPoint();
    else
        pressedAt_.reset();
}

void TrayChip::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    // With a start distance of 10, moving 6 across and 5 down (11 in all) starts the drag.
    if ((event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Relative to the dragged pixmap: a press at (20, 14) in the chip gives (20, 10).
    const QPoint hotSpot = *pressedAt_ - thumbnailRect().topLeft().toPoint();
    pressedAt_.reset();
    FileDragSource::shared().start(this, {item_.url}, thumbnail(devicePixelRatioF()), hotSpot);
}

const QPixmap& TrayChip::thumbnail(double devicePixelRatio)
{
    if (!item_.thumbnail || item_.thumbnail->isNull())
        return thumbnail_;
    // A density change, as on moving to another screen, makes a new pixmap. The returned reference
    // is to the member, which setItem can empty.
    if (!thumbnail_.isNull() && thumbnail_.devicePixelRatio() == devicePixelRatio)
        return thumbnail_;
    thumbnail_ = roundedThumbnail(*item_.thumbnail, side, cornerRadius, devicePixelRatio);
    return thumbnail_;
}

void TrayChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = std::clamp(hover_.value(), 0.0, 1.0);
    const bool reduceMotion = AccessibilityPreferences::shared().reduceMotion();
    const QRectF box = thumbnailRect();
    if (transition_.opacity() <= 0)
        return;
    transition_.apply(painter, box);
    const double scale = reduceMotion ? 1 : 1 + (hoverScale - 1) * t;
    // Scales about the thumbnail's centre: a full hover turns 44 points into 46.64, 1.32 more on
    // each side.
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-box.center());

    // At rest the chip's translucent shapes are copied from images of them (fills of this many rows
    // would go to Qt's thread pool); while it lifts or arrives they change on every frame.
    const bool settled = !hover_.isAnimating() && transition_.scale() == 1;
    const auto fill = [&](const QPainterPath& shape, const QColor& color) {
        if (settled)
            InkCache::shared().fillPath(painter, shape, color);
        else
            painter.fillPath(shape, color);
    };
    if (t > 0) {
        // A soft shadow two points down, from a few widening translucent layers.
        for (int layer = 3; layer >= 1; --layer) {
            // From the widest layer to the narrowest, the spreads are 4.8, 3.2 and 1.6 with alphas
            // of 0.0875, 0.117 and 0.175 at full hover, so the shadow darkens towards the
            // thumbnail.
            const double spread = layer * 1.6;
            fill(continuousCorners::roundedRect(box.translated(0, 2).adjusted(-spread, -spread, spread, spread), cornerRadius + spread),
                 QColor::fromRgbF(0, 0, 0, 0.35 * t / (layer + 1)));
        }
    }
    const QPixmap& picture = thumbnail(devicePixelRatioF());
    if (picture.isNull())
        fill(continuousCorners::roundedRect(box, cornerRadius), white(0.08));
    else
        painter.drawPixmap(box.topLeft(), picture);
}

} // namespace quorvel
