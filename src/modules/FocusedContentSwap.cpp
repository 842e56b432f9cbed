/*
 * Cross-fades one module view into another on a single progress value that runs from 0 to 1.
 * start() takes a picture of the leaving view and puts an effect on the arriving one, each frame
 * repaints the host and that effect, and settle() drops both once the value rests. The host has to
 * call paintLeaving() while it paints, since the leaving side exists only as that picture.
 */
#include "modules/FocusedContentSwap.h"

#include "foundation/MainQueue.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace quorvel {

namespace {

void scaleAbout(QPainter& painter, const QPointF& centre, double scale)
{
    // The centre moves to the origin, the scale is applied there, and the centre moves back, so
    // that point stays put while the rest closes in on it.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
}

// Draws the arriving view, children included, at the swap's incoming look.
class ArrivingEffect final : public QGraphicsEffect {
public:
    explicit ArrivingEffect(const FocusedContentSwap& swap)
        : swap_(swap)
    {
    }

protected:
    void draw(QPainter* painter) override
    {
        // An animation may run past its end, so the value is held to 0 to 1 before it becomes an
        // opacity and a scale.
        const double progress = std::clamp(swap_.progress(), 0.0, 1.0);
        const double opacity = FocusedContentSwap::incomingOpacity(progress);
        if (opacity <= 0)
            return;
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(painter->opacity() * opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        scaleAbout(*painter, sourceBoundingRect(Qt::LogicalCoordinates).center(), FocusedContentSwap::incomingScale(progress));
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

private:
    const FocusedContentSwap& swap_;
};

} // namespace

FocusedContentSwap::FocusedContentSwap(QWidget* host)
    : QObject(host)
    , host_(host)
    , progress_(1)
{
    progress_.setOnFrame([this] { stepped(); });
}

double FocusedContentSwap::incomingOpacity(double progress)
{
    return std::clamp(progress, 0.0, 1.0);
}

double FocusedContentSwap::incomingScale(double progress)
{
    // Linear from 0.97 to 1: halfway through, 0.97 + 0.03 * 0.5 gives 0.985.
    return hiddenScale + (1 - hiddenScale) * progress;
}

void FocusedContentSwap::start(QWidget& leaving, QWidget& arriving, const Animation& animation)
{
    // A swap still under way ends first, so its arriving view loses its effect before the members
    // are reused.
    settle();
    // Once, from the view as it stands: the picture then only shrinks and fades.
    leaving_ = leaving.grab();
    leavingRect_ = leaving.geometry();
    arriving_ = &arriving;
    // The view takes ownership of the effect; setting a null effect in settle() deletes it.
    arriving.setGraphicsEffect(new ArrivingEffect(*this));
    progress_.jumpTo(0);
    progress_.animateTo(1, animation);
    if (!progress_.isAnimating())
        settle();
}

void FocusedContentSwap::stepped()
{
    host_->update(leavingRect_);
    if (arriving_ && arriving_->graphicsEffect())
        arriving_->graphicsEffect()->update();
    if (progress_.isAnimating())
        return;
    // In a later turn: this runs inside a step of the value the effect reads.
    mainQueue::async(this, [this] {
        // start() may have run again before this turn comes; settling then would cut off the new
        // swap.
        if (!progress_.isAnimating())
            settle();
    });
}

void FocusedContentSwap::settle()
{
    if (arriving_)
        arriving_->setGraphicsEffect(nullptr);
    arriving_ = nullptr;
    if (!leaving_.isNull())
        host_->update(leavingRect_);
    leaving_ = QPixmap();
}

void FocusedContentSwap::paintLeaving(QPainter& painter) const
{
    if (leaving_.isNull())
        return;
    const double progress = std::clamp(progress_.value(), 0.0, 1.0);
    const double opacity = outgoingOpacity(progress);
    if (opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    scaleAbout(painter, QRectF(leavingRect_).center(), outgoingScale(progress));
    painter.drawPixmap(leavingRect_.topLeft(), leaving_);
    painter.restore();
}

} // namespace quorvel
