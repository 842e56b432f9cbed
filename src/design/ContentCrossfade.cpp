/*
 * Fades one part of a host widget out while another fades in. swap keeps a picture of the leaving
 * part, puts an opacity effect on the entering one and runs the progress from 0 to 1. Frames go
 * through stepped, which updates the effect and repaints the host, until finish drops both picture
 * and effect.
 */
#include "design/ContentCrossfade.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace quorvel {

ContentCrossfade::ContentCrossfade(QWidget* host)
    : QObject(host)
    , host_(host)
    , progress_(1)
{
    progress_.setOnFrame([this] { stepped(); });
}

void ContentCrossfade::swap(QWidget* leaving, QWidget* entering, const Animation& animation)
{
    // A part that is itself still fading in leaves from where it got to.
    const bool wasEntering = leaving && leaving == entering_;
    // Read before finish, which clears entering_ and sets the progress to 1.
    const double reached = wasEntering ? enteringOpacity() : 1;
    finish();
    if (!leaving || !entering || !host_->isVisible() || !leaving->isVisible())
        return;
    progress_.jumpTo(0);
    leaving_ = leaving->grab();
    leavingAt_ = leaving->mapTo(host_, QPoint(0, 0));
    // A part interrupted at opacity 0.4 starts leaving from 0.4 and stands at 0.2 halfway.
    leavingFrom_ = reached;
    entering_ = entering;
    effect_ = new QGraphicsOpacityEffect(entering);
    effect_->setOpacity(0);
    entering->setGraphicsEffect(effect_);
    progress_.animateTo(1, animation);
}

void ContentCrossfade::finish()
{
    const bool wasRunning = isRunning();
    leaving_ = QPixmap();
    // Removes the effect only if it is still the one installed by swap, leaving a later
    // replacement alone.
    if (entering_ && effect_ && entering_->graphicsEffect() == effect_)
        entering_->setGraphicsEffect(nullptr);
    entering_.clear();
    progress_.jumpTo(1);
    if (wasRunning)
        host_->update();
}

double ContentCrossfade::enteringOpacity() const
{
    return entering_ ? std::clamp(progress_.value(), 0.0, 1.0) : 1.0;
}

double ContentCrossfade::leavingOpacity() const
{
    return isRunning() ? leavingFrom_ * (1 - std::clamp(progress_.value(), 0.0, 1.0)) : 0.0;
}

void ContentCrossfade::stepped()
{
    if (!isRunning())
        return;
    if (!progress_.isAnimating()) {
        finish();
        return;
    }
    if (effect_)
        effect_->setOpacity(enteringOpacity());
    host_->update();
}

void ContentCrossfade::paintLeaving(QPainter& painter) const
{
    const double opacity = leavingOpacity();
    if (opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawPixmap(leavingAt_, leaving_);
    painter.restore();
}

} // namespace quorvel
