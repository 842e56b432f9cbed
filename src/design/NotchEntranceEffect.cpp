#include "design/NotchEntranceEffect.h"

#include "foundation/MainQueue.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace quorvel {

namespace {
// Events after which a widget may look different; its own repaints are not announced to an effect
// drawn by a widget, so these stand for them.
bool changesLook(QEvent::Type type)
{
    switch (type) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LanguageChange:
    case QEvent::UpdateLater:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return true;
    default:
        return false;
    }
}
} // namespace

NotchEntranceEffect* NotchEntranceEffect::install(QWidget* part, int index, bool reduceMotion)
{
    auto* effect = new NotchEntranceEffect(part, index, reduceMotion);
    part->setGraphicsEffect(effect);
    effect->watch(part);
    // A part that is already visible gets no further Show event, so its entrance starts here;
    // otherwise the event filter starts it.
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

void NotchEntranceEffect::watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

void NotchEntranceEffect::unwatch(QObject* object)
{
    object->removeEventFilter(this);
    for (QObject* child : object->children())
        unwatch(child);
}

bool NotchEntranceEffect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == part_ && event->type() == QEvent::Show)
        appear();
    // Widgets added during the entrance are watched too, along with the widgets already inside
    // them.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
    }
    if (changesLook(event->type()))
        dropPicture();
    // The filter only observes; returning true would keep the event from the widget.
    return false;
}

void NotchEntranceEffect::sourceChanged(ChangeFlags)
{
    dropPicture();
}

void NotchEntranceEffect::dropPicture()
{
    picture_ = SparsePicture();
    requested_.reset();
}

void NotchEntranceEffect::appear()
{
    entrance_.appear(index_, reduceMotion_);
}

NotchEntranceEffect::Look NotchEntranceEffect::look() const
{
    // The raster engine blends in 256 steps of opacity.
    const double ratio = part_ ? part_->devicePixelRatioF() : 1;
    return {static_cast<int>(entrance_.opacity() * 256),
            entrance_.pictureTransform(sourceBoundingRect(Qt::LogicalCoordinates), ratio)};
}

void NotchEntranceEffect::stepped()
{
    // The whole part is drawn at the next paint with the look asked for; any paint in between draws
    // that same look.
    if (const Look now = look(); !requested_ || *requested_ != now) {
        requested_ = now;
        update();
    }
    if (entrance_.isAnimating() || !entrance_.shown())
        return;
    // In a later turn: this runs inside a step of the entrance the effect owns.
    mainQueue::async(part_, [part = part_, self = QPointer<NotchEntranceEffect>(this)] {
        if (part && self && part->graphicsEffect() == self) {
            self->unwatch(part);
            part->setGraphicsEffect(nullptr);
        }
    });
}

void NotchEntranceEffect::draw(QPainter* painter)
{
    const Look now = look();
    if (now.opacityStep <= 0)
        return;
    // Under the pointer a part may animate its own hover look: drawn afresh on every frame there.
    if (picture_.isNull() || (part_ && part_->underMouse()))
        picture_ = SparsePicture(sourcePixmap(Qt::LogicalCoordinates, &pictureOffset_, QGraphicsEffect::NoPad));
    painter->save();
    painter->setOpacity(painter->opacity() * entrance_.opacity());
    painter->setTransform(now.transform, true);
    picture_.draw(*painter, pictureOffset_);
    painter->restore();
}

} // namespace quorvel
