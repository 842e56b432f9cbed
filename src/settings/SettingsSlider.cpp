/*
 * Keeps an exact double beside the integer position of the underlying slider and paints from the
 * double. Pointer and key input is reported through userMoved and does not change the double, so
 * the knob moves only once the owner answers with setDoubleValue. Drags report the value under the
 * pointer, while keys and the wheel report whole multiples of the step.
 */
#include "settings/SettingsSlider.h"

#include "design/ContinuousCorners.h"
#include "settings/SettingsStyle.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {
constexpr int kHeight = 20;
constexpr double kKnob = 14;
constexpr double kTrack = 4;

int stepCount(double value, double step)
{
    // Rounding absorbs floating-point error: 0.3 / 0.1 falls just below 3, and truncating it would
    // give 2.
    return static_cast<int>(std::round(value / step));
}
} // namespace

SettingsSlider::SettingsSlider(double minimum, double maximum, double step, QWidget* parent)
    : QAbstractSlider(parent)
    , minimum_(minimum)
    , maximum_(maximum)
    , step_(step)
    , exact_(minimum)
{
    setOrientation(Qt::Horizontal);
    // Positions count steps from zero, not from the minimum: 0.5 to 2 in steps of 0.25 becomes
    // positions 2 to 8.
    setRange(stepCount(minimum, step), stepCount(maximum, step));
    setSingleStep(1);
    setPageStep(10);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Keys and the wheel move the underlying position; report it as a value.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Pointer drags emit userMoved themselves. For the other actions the signal comes before
        // value() is updated, so the new place must be read from sliderPosition().
        if (action == SliderMove || action == SliderNoAction)
            return;
        Q_EMIT userMoved(sliderPosition() * step_);
    });
}

double SettingsSlider::doubleValue() const
{
    return exact_;
}

void SettingsSlider::setDoubleValue(double value)
{
    exact_ = value;
    // Blocking signals keeps a change made by the owner from coming back as valueChanged.
    const QSignalBlocker quiet(this);
    // A value that is not finite cannot be converted to an integer, so the position falls back to
    // the minimum.
    setValue(std::isfinite(value) ? stepCount(std::clamp(value, minimum_, maximum_), step_) : minimum());
    // Two values within the same step share a position, so setValue may see no change; the knob
    // still has to be redrawn.
    update();
}

double SettingsSlider::trackLeft() const
{
    // Half a knob is kept free at each end so that the knob stays inside the widget at both
    // limits.
    return kKnob / 2;
}

double SettingsSlider::trackWidth() const
{
    // At least 1, because valueAt divides by it.
    return std::max(1.0, width() - kKnob);
}

double SettingsSlider::valueAt(double x) const
{
    // At a width of 174 the track runs from 7 to 167, so x = 47 gives 0.25, which on a range of 0
    // to 2 is the value 0.5.
    const double fraction = std::clamp((x - trackLeft()) / trackWidth(), 0.0, 1.0);
    return minimum_ + fraction * (maximum_ - minimum_);
}

double SettingsSlider::fraction() const
{
    // An empty range would divide by zero; the knob then rests at the left end.
    if (maximum_ <= minimum_ || !std::isfinite(exact_))
        return 0;
    return std::clamp((exact_ - minimum_) / (maximum_ - minimum_), 0.0, 1.0);
}

QSize SettingsSlider::sizeHint() const
{
    return {160, kHeight};
}

void SettingsSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = true;
    setSliderDown(true);
    Q_EMIT userMoved(valueAt(event->position().x()));
}

void SettingsSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Moves count only after a left press; beyond the ends, valueAt holds the value at the limit.
    if (dragging_)
        Q_EMIT userMoved(valueAt(event->position().x()));
}

void SettingsSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    setSliderDown(false);
}

void SettingsSlider::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractSlider::changeEvent(event);
}

void SettingsSlider::paintEvent(QPaintEvent*)
{
    using namespace settingsStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const double midY = height() / 2.0;
    const QRectF track(trackLeft(), midY - kTrack / 2, trackWidth(), kTrack);
    painter.fillPath(continuousCorners::capsule(track), withOpacity(primary(palette()), 0.14));
    const double knobX = trackLeft() + fraction() * trackWidth();
    QRectF filled = track;
    // The fill ends at the knob's centre, under the knob, and is skipped at the minimum where it
    // has no width.
    filled.setRight(knobX);
    if (filled.width() > 0)
        painter.fillPath(continuousCorners::capsule(filled), accent(palette()));
    const QRectF knob(knobX - kKnob / 2, midY - kKnob / 2, kKnob, kKnob);
    painter.setPen(QPen(QColor(0, 0, 0, 50), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
    if (focusRing_.shows(*this)) {
        painter.setPen(QPen(withOpacity(accent(palette()), 0.8), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(knob.adjusted(-2, -2, 2, 2));
    }
}

void SettingsSlider::focusInEvent(QFocusEvent* event)
{
    focusRing_.focusIn(event->reason());
    QAbstractSlider::focusInEvent(event);
}

} // namespace quorvel
