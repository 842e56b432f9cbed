#include "design/NotchEntranceEffect.h"

#include "foundation/MainQueue.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace quorvel {

NotchEntranceEffect* NotchEntranceEffect::install(QWidget* part, int index, bool reduceMotion)
{
    auto* effect = new NotchEntranceEffect(part, index, reduceMotion);
    part->setGraphicsEffect(effect);
    part->installEventFilter(effect);
    if (part->isVisible())
        effect->appear();
    return effect;
}

NotchEntranceEffect::NotchEntranceEffect(QWidget* part, int index, bool reduceMotion)
    : part_(part)
    , index_(index)
    , reduceMotion_(reduceMotion)
    , entrance_(reduceMotion)
{
    entrance_.setOnFrame([this] { stepped(); });
}

bool NotchEntranceEffect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == part_ && event->type() == QEvent::Show)
        appear();
    return false;
}

void NotchEntranceEffect::appear()
{
    entrance_.appear(index_, reduceMotion_);
}

void NotchEntranceEffect::stepped()
{
    update();
    if (entrance_.isAnimating() || !entrance_.shown())
        return;
    // In a later turn: this runs inside a step of the entrance the effect owns.
    mainQueue::async(part_, [part = part_, self = QPointer<NotchEntranceEffect>(this)] {
        if (part && self && part->graphicsEffect() == self)
            part->setGraphicsEffect(nullptr);
    });
}

void NotchEntranceEffect::draw(QPainter* painter)
{
    if (entrance_.opacity() <= 0)
        return;
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->save();
    entrance_.apply(*painter, sourceBoundingRect(Qt::LogicalCoordinates));
    painter->drawPixmap(offset, picture);
    painter->restore();
}

} // namespace quorvel
