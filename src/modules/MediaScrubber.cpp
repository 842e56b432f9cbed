/*
 * Draws a progress bar with a time label at each end and turns presses and drags on it into seeks.
 * A timer that runs between the show and hide events calls redraw(), which reads the manager and
 * moves the drawn fraction towards the current position. While the pointer holds the bar,
 * dragFraction_ replaces the manager's position in elapsed(), so bar and labels both follow the
 * hand. Letting go seeks first, then returns to the manager's position.
 */
#include "modules/MediaScrubber.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/TabularDigits.h"
#include "services/NowPlayingManager.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {

namespace {

constexpr double kMinimumFill = 2;
constexpr double kLabelOpacity = 0.45;

const QFont& labelFont()
{
    static const QFont font = notchFont(10);
    return font;
}

} // namespace

MediaScrubber::MediaScrubber(const Look& look, NowPlayingManager& media, QWidget* parent)
    : QWidget(parent)
    , look_(look)
    , media_(&media)
    , barHeight_(look.restHeight)
{
    const auto repaint = [this] { update(); };
    shownFraction_.setOnFrame(repaint);
    barHeight_.setOnFrame(repaint);
    knob_.setOnFrame(repaint);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    setCursor(Qt::PointingHandCursor);
    redraw();
}

QString MediaScrubber::timeString(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00");
    // Past the range of a whole number of seconds there is no sensible label; the largest one stands.
    const double rounded = std::min(std::round(seconds), static_cast<double>(std::numeric_limits<qint64>::max() / 2));
    const auto n = static_cast<qint64>(rounded);
    // Minutes run on past an hour: 3725 seconds read "62:05".
    return QStringLiteral("%1:%2").arg(n / 60).arg(n % 60, 2, 10, QLatin1Char('0'));
}

double MediaScrubber::fraction(double elapsed, double duration)
{
    // Written as a negation so that a duration that is not a number also ends up here.
    if (!(duration > 0))
        return 0;
    const double share = elapsed / duration;
    // Infinity divided by infinity is not a number, and clamp would let that through.
    if (std::isnan(share))
        return 0;
    return std::clamp(share, 0.0, 1.0);
}

double MediaScrubber::dragFraction(double x, double width)
{
    // A width below 1 is not divided by, which keeps a bar without a layout from dividing by zero.
    const double share = width < 1 ? x : x / width;
    return std::clamp(share, 0.0, 1.0);
}

double MediaScrubber::knobOffset(double width, double fraction, double diameter)
{
    const double r = diameter / 2;
    // The knob's centre may reach either end of the track, so half of it can stick out: at a width
    // of 200 and a diameter of 10 the left edge goes from -5 to 195.
    return std::clamp(width * fraction - r, -r, width - r);
}

QString MediaScrubber::remainingText(double elapsed, double duration)
{
    return QStringLiteral("-") + timeString(std::max(0.0, duration - elapsed));
}

QString MediaScrubber::trailingText(Trailing trailing, double elapsed, double duration)
{
    return trailing == Trailing::remaining ? remainingText(elapsed, duration) : timeString(duration);
}

QSize MediaScrubber::sizeHint() const
{
    return QSize(120, static_cast<int>(std::ceil(look_.trackAreaHeight + look_.labelSpacing + lineHeight(labelFont()))));
}

double MediaScrubber::elapsed() const
{
    if (dragging_)
        return duration_ * dragFraction_;
    return media_ ? media_->liveElapsed() : 0;
}

void MediaScrubber::setPresence(double presence)
{
    if (presence == presence_)
        return;
    presence_ = presence;
    update();
}

void MediaScrubber::redraw()
{
    duration_ = media_ ? media_->current().duration : 0;
    const double target = fraction(elapsed(), duration_);
    // A held bar jumps, so it doesn't trail the pointer. Otherwise it glides linearly for exactly
    // one timer interval, which joins the half-second steps into an even movement.
    if (dragging_)
        shownFraction_.jumpTo(target);
    else
        shownFraction_.animateTo(target, Animation::linear(redrawInterval));
    update();
}

void MediaScrubber::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Jumps to the present position, so a bar coming back on screen doesn't slide there from where
    // it was when hidden.
    shownFraction_.jumpTo(fraction(elapsed(), media_ ? media_->current().duration : 0));
    redraw_ = RepeatingTimer::every(redrawInterval, this, [this] { redraw(); });
}

void MediaScrubber::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    redraw_.stop();
}

void MediaScrubber::updateShape()
{
    const Animation change = HoverLift::animation(AccessibilityPreferences::shared().reduceMotion());
    const bool active = hovering_ || dragging_;
    barHeight_.animateTo(active ? look_.activeHeight : look_.restHeight, change);
    // A drag outranks hovering, so the knob keeps its dragged size even when the pointer leaves
    // the bar.
    knob_.animateTo(dragging_ ? look_.knobDragged : hovering_ ? look_.knobHovered : 0, change);
}

void MediaScrubber::setHovering(bool hovering)
{
    hovering_ = hovering;
    updateShape();
}

void MediaScrubber::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void MediaScrubber::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void MediaScrubber::followPointer(double x)
{
    // Set before updateShape(), which reads it to choose the active height and the dragged knob.
    dragging_ = true;
    dragFraction_ = dragFraction(x, width());
    shownFraction_.jumpTo(dragFraction_);
    updateShape();
    update();
}

void MediaScrubber::mousePressEvent(QMouseEvent* event)
{
    // Only the strip above the labels starts a drag; presses on the labels or with other buttons
    // go to the base class.
    if (event->button() != Qt::LeftButton || event->position().y() > look_.trackAreaHeight) {
        QWidget::mousePressEvent(event);
        return;
    }
    followPointer(event->position().x());
}

void MediaScrubber::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        followPointer(event->position().x());
}

void MediaScrubber::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    // The held fraction becomes seconds: 0.25 of a 200 second track seeks to 50.
    if (media_)
        media_->seek(dragFraction_ * duration_);
    // Cleared before the calls below: updateShape() then shrinks the bar back, and redraw() reads
    // the manager's position instead of the held one.
    dragging_ = false;
    updateShape();
    redraw();
}

void MediaScrubber::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(presence_, 0.0, 1.0));
    const double w = width();
    const double area = look_.trackAreaHeight;
    const double share = std::clamp(shownFraction_.value(), 0.0, 1.0);
    const double barHeight = barHeight_.value();
    const QRectF track(0, (area - barHeight) / 2, w, barHeight);
    painter.fillPath(continuousCorners::capsule(track), white(0.15));
    // At least 2 wide, so the very start of a track still shows a mark: 200 * 0.005 would be only
    // 1.
    const QRectF fill(0, track.top(), std::max(kMinimumFill, w * share), barHeight);
    painter.fillPath(continuousCorners::capsule(fill), white(look_.fillOpacity));
    const double knob = knob_.value();
    // Leaves out a knob that has almost shrunk away, and the knob of a look whose knob sizes are
    // 0.
    if (knob > 0.5) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(knobOffset(w, share, knob), (area - knob) / 2, knob, knob));
    }

    const QFontMetricsF metrics(labelFont());
    const double baseline = area + look_.labelSpacing + metrics.ascent();
    // Read once, so both labels speak of the same moment: 59.6 of 180 seconds gives "1:00" and,
    // when the remaining time is shown, "-2:00".
    const double now = elapsed();
    const QString trailing = trailingText(look_.trailing, now, duration_);
    tabularDigits::draw(painter, QPointF(0, baseline), labelFont(), timeString(now), white(kLabelOpacity));
    // Drawn from its left end, so its measured width is taken off to line it up with the bar's
    // right edge.
    tabularDigits::draw(painter, QPointF(w - tabularDigits::width(labelFont(), trailing), baseline), labelFont(), trailing,
                        white(kLabelOpacity));
}

} // namespace quorvel
