#include "modules/FocusedScrubber.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/TabularDigits.h"
#include "modules/ProgressScrubber.h"
#include "services/NowPlayingManager.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace quorvel {

namespace {
constexpr double kRestHeight = 4;
constexpr double kActiveHeight = 6;
constexpr double kFillSeconds = 0.5;

const QFont& labelFont()
{
    static const QFont font = notchFont(10);
    return font;
}
} // namespace

FocusedScrubber::FocusedScrubber(NowPlayingManager& media, QWidget* parent)
    : QWidget(parent)
    , media_(&media)
    , shownFraction_(0)
    , barHeight_(kRestHeight)
{
    shownFraction_.setOnFrame([this] { update(); });
    barHeight_.setOnFrame([this] { update(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    shownFraction_.jumpTo(ProgressScrubber::fraction(elapsed(), media.current().duration));
}

QString FocusedScrubber::time(double seconds)
{
    return ProgressScrubber::timeString(seconds);
}

QString FocusedScrubber::remainingText(double elapsed, double duration)
{
    return QStringLiteral("-") + time(std::max(0.0, duration - elapsed));
}

double FocusedScrubber::elapsed() const
{
    if (!media_)
        return 0;
    if (dragging_)
        return media_->current().duration * dragFraction_;
    return media_->liveElapsed();
}

QSize FocusedScrubber::sizeHint() const
{
    return {200, qCeil(trackAreaHeight + labelSpacing + lineHeight(labelFont()))};
}

void FocusedScrubber::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    redraw_ = RepeatingTimer::every(redrawInterval, this, [this] { redraw(); });
    redraw();
}

void FocusedScrubber::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    redraw_.stop();
}

void FocusedScrubber::redraw()
{
    if (dragging_ || !media_)
        return;
    shownFraction_.animateTo(ProgressScrubber::fraction(elapsed(), media_->current().duration), Animation::linear(kFillSeconds));
    update();
}

void FocusedScrubber::setHovering(bool hovering)
{
    hovering_ = hovering;
    barHeight_.animateTo(hovering_ || dragging_ ? kActiveHeight : kRestHeight,
                         HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

void FocusedScrubber::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void FocusedScrubber::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void FocusedScrubber::follow(double x)
{
    dragging_ = true;
    dragFraction_ = ProgressScrubber::dragFraction(x, width());
    shownFraction_.jumpTo(dragFraction_);
    update();
}

void FocusedScrubber::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->position().y() > trackAreaHeight)
        return;
    follow(event->position().x());
    setHovering(hovering_);
}

void FocusedScrubber::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        follow(event->position().x());
}

void FocusedScrubber::mouseReleaseEvent(QMouseEvent*)
{
    if (!dragging_)
        return;
    if (media_)
        media_->seek(dragFraction_ * media_->current().duration);
    dragging_ = false;
    setHovering(hovering_);
}

void FocusedScrubber::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double bar = barHeight_.value();
    const QRectF track(0, (trackAreaHeight - bar) / 2, width(), bar);
    painter.fillPath(continuousCorners::capsule(track), white(0.15));
    const double fraction = std::clamp(shownFraction_.value(), 0.0, 1.0);
    const QRectF fill(track.left(), track.top(), std::max(2.0, track.width() * fraction), bar);
    painter.fillPath(continuousCorners::capsule(fill), white(0.9));

    const double duration = media_ ? media_->current().duration : 0;
    const double now = elapsed();
    const QFontMetricsF metrics(labelFont());
    const double baseline = trackAreaHeight + labelSpacing + metrics.ascent();
    tabularDigits::draw(painter, QPointF(0, baseline), labelFont(), time(now), white(0.45));
    const QString left = remainingText(now, duration);
    tabularDigits::draw(painter, QPointF(width() - tabularDigits::width(labelFont(), left), baseline), labelFont(), left,
                        white(0.45));
}

} // namespace quorvel
