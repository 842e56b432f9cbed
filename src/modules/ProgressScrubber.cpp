#include "modules/ProgressScrubber.h"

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

constexpr double kSpacing = 2;
constexpr double kThin = 3;
constexpr double kThick = 5;
constexpr double kKnobHover = 7;
constexpr double kKnobDrag = 9;
constexpr double kMinimumFill = 2;

const QFont& labelFont()
{
    static const QFont font = notchFont(10);
    return font;
}

} // namespace

ProgressScrubber::ProgressScrubber(NowPlayingManager& media, QWidget* parent)
    : QWidget(parent)
    , media_(&media)
    , barHeight_(kThin)
{
    const auto repaint = [this] { update(); };
    shownFraction_.setOnFrame(repaint);
    barHeight_.setOnFrame(repaint);
    knob_.setOnFrame(repaint);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    redraw();
}

QString ProgressScrubber::timeString(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00");
    // Past the range of a whole number of seconds there is no sensible label; the largest one stands.
    const double rounded = std::min(std::round(seconds), static_cast<double>(std::numeric_limits<qint64>::max() / 2));
    const auto n = static_cast<qint64>(rounded);
    return QStringLiteral("%1:%2").arg(n / 60).arg(n % 60, 2, 10, QLatin1Char('0'));
}

double ProgressScrubber::fraction(double elapsed, double duration)
{
    if (!(duration > 0))
        return 0;
    const double share = elapsed / duration;
    if (std::isnan(share))
        return 0;
    return std::clamp(share, 0.0, 1.0);
}

double ProgressScrubber::dragFraction(double x, double width)
{
    const double share = width < 1 ? x : x / width;
    return std::clamp(share, 0.0, 1.0);
}

double ProgressScrubber::knobOffset(double width, double fraction, double diameter)
{
    const double r = diameter / 2;
    return std::clamp(width * fraction - r, -r, width - r);
}

QSize ProgressScrubber::sizeHint() const
{
    return QSize(120, static_cast<int>(std::ceil(trackAreaHeight + kSpacing + lineHeight(labelFont()))));
}

double ProgressScrubber::elapsed() const
{
    if (dragging_)
        return duration_ * dragFraction_;
    return media_ ? media_->liveElapsed() : 0;
}

void ProgressScrubber::redraw()
{
    duration_ = media_ ? media_->current().duration : 0;
    const double target = fraction(elapsed(), duration_);
    if (dragging_)
        shownFraction_.jumpTo(target);
    else
        shownFraction_.animateTo(target, Animation::linear(redrawInterval));
    update();
}

void ProgressScrubber::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    shownFraction_.jumpTo(fraction(elapsed(), media_ ? media_->current().duration : 0));
    redraw_ = RepeatingTimer::every(redrawInterval, this, [this] { redraw(); });
}

void ProgressScrubber::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    redraw_.stop();
}

void ProgressScrubber::updateShape()
{
    const Animation change = HoverLift::animation(AccessibilityPreferences::shared().reduceMotion());
    barHeight_.animateTo(hovering_ || dragging_ ? kThick : kThin, change);
    knob_.animateTo(dragging_ ? kKnobDrag : hovering_ ? kKnobHover : 0, change);
}

void ProgressScrubber::setHovering(bool hovering)
{
    hovering_ = hovering;
    updateShape();
}

void ProgressScrubber::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void ProgressScrubber::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void ProgressScrubber::followPointer(double x)
{
    dragging_ = true;
    dragFraction_ = dragFraction(x, width());
    shownFraction_.jumpTo(dragFraction_);
    updateShape();
    update();
}

void ProgressScrubber::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->position().y() > trackAreaHeight) {
        QWidget::mousePressEvent(event);
        return;
    }
    followPointer(event->position().x());
}

void ProgressScrubber::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        followPointer(event->position().x());
}

void ProgressScrubber::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    if (media_)
        media_->seek(dragFraction_ * duration_);
    dragging_ = false;
    updateShape();
    redraw();
}

void ProgressScrubber::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double share = std::clamp(shownFraction_.value(), 0.0, 1.0);
    const double barHeight = barHeight_.value();
    const QRectF track(0, (trackAreaHeight - barHeight) / 2, w, barHeight);
    painter.fillPath(continuousCorners::capsule(track), white(0.15));
    const QRectF fill(0, track.top(), std::max(kMinimumFill, w * share), barHeight);
    painter.fillPath(continuousCorners::capsule(fill), white(0.85));
    const double knob = knob_.value();
    if (knob > 0.5) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(knobOffset(w, share, knob), (trackAreaHeight - knob) / 2, knob, knob));
    }

    const QFontMetricsF metrics(labelFont());
    const double baseline = trackAreaHeight + kSpacing + metrics.ascent();
    const QString totalText = timeString(duration_);
    tabularDigits::draw(painter, QPointF(0, baseline), labelFont(), timeString(elapsed()), white(0.45));
    tabularDigits::draw(painter, QPointF(w - tabularDigits::width(labelFont(), totalText), baseline), labelFont(), totalText,
                        white(0.45));
}

} // namespace quorvel
