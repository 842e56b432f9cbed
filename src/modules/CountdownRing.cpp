#include "modules/CountdownRing.h"

#include "design/AccessibilityPreferences.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/Scaled.h"
#include "modules/RestingInk.h"
#include "services/CountdownState.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quorvel {

namespace {
constexpr double kProgressSeconds = 0.25;
constexpr double kPulseSeconds = 0.5;
constexpr double kClockResponse = 0.18;
const QColor kOrange(0xFF, 0x95, 0x00);

// Rounds up, so 0.2 seconds left still counts as 1 and 0 comes only when nothing is left; negative
// input gives 0.
double wholeSecondsLeft(double remaining)
{
    return std::ceil(std::max(0.0, remaining));
}
} // namespace

CountdownRing::CountdownRing(double size, const QColor& accent, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , accent_(accent)
    , shownProgress_(0)
    , pulse_(1)
{
    shownProgress_.setOnFrame([this] { update(); });
    pulse_.setOnFrame([this] { update(); });
    clock_.setOnFrame([this] { update(); });
    // Leaves room for the ring at its largest: a size of 100 swells to 104.5, hence 105 pixels.
    const int side = qCeil(size * pulseScale);
    setFixedSize(side, side);
}

double CountdownRing::lineWidth(double size)
{
    return std::max(size * 0.075, 3.0);
}

bool CountdownRing::showsArc(double progress, double size)
{
    return progress > lineWidth(size) / (size * std::numbers::pi);
}

QColor CountdownRing::arcColor(double remaining, bool paused, const QColor& accent)
{
    return remaining <= urgentSeconds && !paused ? kOrange : accent;
}

double CountdownRing::pulseFactor(double remaining, bool paused, bool reduceMotion)
{
    if (remaining > urgentSeconds || paused || reduceMotion)
        return 1;
    // Odd seconds swell the ring and even ones let it back: 8.4 left rounds up to 9 and gives
    // 1.045, 7.9 rounds up to 8 and gives 1.
    return std::fmod(wholeSecondsLeft(remaining), 2.0) == 1 ? pulseScale : 1;
}

void CountdownRing::setState(double progress, double remaining, bool paused)
{
    // Compared before remaining_ is overwritten below; afterwards both sides would be equal and
    // the digits would not roll.
    const bool secondChanged = wholeSecondsLeft(remaining) != wholeSecondsLeft(remaining_);
    const bool first = !hasState_;
    hasState_ = true;
    progress_ = progress;
    remaining_ = remaining;
    paused_ = paused;
    if (first)
        shownProgress_.jumpTo(progress);
    else if (progress != shownProgress_.target())
        shownProgress_.animateTo(progress, Animation::linear(kProgressSeconds));
    const bool reduceMotion = AccessibilityPreferences::shared().reduceMotion();
    const double pulse = pulseFactor(remaining, paused, reduceMotion);
    const QString clock = CountdownState::clock(remaining);
    if (first)
        clock_.setText(clock);
    else if (secondChanged)
        clock_.rollTo(clock, Animation::spring(scaled(kClockResponse), 1.0), NumericText::Direction::countingDown);
    if (reduceMotion || first)
        pulse_.jumpTo(pulse);
    else if (secondChanged || pulse != pulse_.target())
        pulse_.animateTo(pulse, Animation::easeInOut(kPulseSeconds));
    update();
}

void CountdownRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect().center() + QPointF(0.5, 0.5);
    painter.translate(centre);
    painter.scale(pulse_.value(), pulse_.value());
    painter.setOpacity(paused_ ? pausedOpacity : 1);

    const double w = lineWidth(size_);
    const QRectF circle(-size_ / 2 + w / 2, -size_ / 2 + w / 2, size_ - w, size_ - w);
    QPainterPath track;
    track.addEllipse(circle); // the outline Qt strokes for drawEllipse
    strokeResting(painter, track, QPen(white(0.12), w, Qt::SolidLine, Qt::FlatCap));

    const double shown = std::clamp(shownProgress_.value(), 0.0, 1.0);
    if (showsArc(shown, size_)) {
        // The arc Qt strokes for drawArc. Paused, it is faded and still, and copied from an image of it;
        // running, it is opaque (which Qt fills on this thread) and grows on every redraw.
        QPainterPath arc;
        arc.arcMoveTo(circle, 90);
        arc.arcTo(circle, 90, -qRound(shown * 360 * 16) / 16.0);
        const QPen pen(arcColor(remaining_, paused_, accent_), w, Qt::SolidLine, Qt::RoundCap);
        if (paused_ && !shownProgress_.isAnimating())
            strokeResting(painter, arc, pen);
        else
            painter.strokePath(arc, pen);
    }

    const QFont font = notchFont(clockFontSize(size_), QFont::DemiBold);
    clock_.paint(painter, QRectF(-size_ / 2, -size_ / 2, size_, size_), Qt::AlignHCenter, font,
                 white(paused_ ? 0.5 : 0.95));
}

} // namespace quorvel
