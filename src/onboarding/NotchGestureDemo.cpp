/*
 * Plays a scripted loop by turning a table of timed phases into targets for four animated values,
 * which painting then reads on each frame. Showing the widget starts the loop and hiding it stops
 * it. A repeating timer begins each cycle, and delayed tasks carry out the later steps within it.
 * Under Reduce Motion no timer runs: the values jump to the open pose and the pointer is left out.
 */
#include "onboarding/NotchGestureDemo.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "notch/surface/NotchShape.h"

#include <QPainter>

namespace quorvel {

namespace {

struct Step {
    double at;
    NotchGestureDemo::Phase phase;
    Animation animation;
};

// One cycle; the first step runs at once, the rest are delayed from the cycle's start.
const std::array<Step, 4>& steps()
{
    using Phase = NotchGestureDemo::Phase;
    // Times count from the cycle's start, not from the previous step. The last one, 2.3, has to
    // stay below the cycle length of 2.6, or the next cycle would replace its task before it ran.
    static const std::array<Step, 4> table{{
        {0.0, Phase::approaching, Animation::spring(0.55, 1.0)},
        {0.5, Phase::open, Animation::spring(0.45, 0.73)},
        {1.8, Phase::leaving, Animation::spring(0.45, 1.0)},
        {2.3, Phase::idle, Animation::easeOut(0.2)},
    }};
    return table;
}

struct NotchSize {
    double width, height, radius;
};
constexpr NotchSize kClosed{100, 20, 7};
constexpr NotchSize kOpen{240, 74, 14};
constexpr double kPointerSize = 17;
constexpr double kPointerDropOpen = 44;
constexpr double kPointerDropAway = 120;

double mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

} // namespace

NotchGestureDemo::NotchGestureDemo(double scale, AccessibilityPreferences& a11y, QWidget* parent)
    : QWidget(parent)
    , scale_(scale)
    , a11y_(a11y)
{
    setFixedSize((baseSize * scale_).toSize());
    setAccessibleName(QStringLiteral("Demonstration: moving the pointer to the notch opens the panel."));
    for (AnimatedValue* value : {&openness_, &rowOpacity_, &pointerOpacity_, &pointerDrop_})
        value->setOnFrame([this] { update(); });
    connect(&a11y_, &AccessibilityPreferences::reduceMotionChanged, this, &NotchGestureDemo::reduceMotionChanged);
}

NotchGestureDemo::~NotchGestureDemo() = default;

void NotchGestureDemo::start()
{
    if (a11y_.reduceMotion()) {
        setPhase(Phase::open, std::nullopt);
        return;
    }
    // A running loop is left alone, so a second call neither restarts the cycle nor doubles the
    // timer.
    if (timer_)
        return;
    advance();
    timer_ = RepeatingTimer::every(cycle, this, [this] { advance(); });
}

void NotchGestureDemo::advance()
{
    const auto& table = steps();
    setPhase(table[0].phase, table[0].animation);
    for (std::size_t i = 1; i < table.size(); ++i) {
        const Step& step = table[i];
        // The step is captured by value, so the task does not depend on the loop's reference. Step
        // 0 has run already, hence the slot i - 1: three slots serve a table of four.
        pendingSteps_[i - 1] = DelayedTask::after(step.at, this, [this, step] { setPhase(step.phase, step.animation); });
    }
}

// Both kinds of timer have to end, as a pending step would otherwise still change the phase after
// the loop had stopped. The phase and the values stay where they are.
void NotchGestureDemo::stop()
{
    timer_.stop();
    for (DelayedTask& step : pendingSteps_)
        step.cancel();
}

void NotchGestureDemo::reduceMotionChanged(bool on)
{
    // A hidden demo needs nothing here, because showing it calls start(), which reads the
    // preference afresh.
    if (!isVisible())
        return;
    if (on) {
        stop();
        setPhase(Phase::open, std::nullopt);
    } else {
        start();
    }
}

// Without an animation the values jump straight to their targets, which is how the still pose is
// set.
void NotchGestureDemo::setPhase(Phase phase, const std::optional<Animation>& animation)
{
    phase_ = phase;
    const bool open = phase == Phase::open;
    const auto to = [&](AnimatedValue& value, double target) {
        if (animation)
            value.animateTo(target, *animation);
        else
            value.jumpTo(target);
    };
    to(openness_, open ? 1 : 0);
    to(rowOpacity_, open ? 1 : 0);
    // The pointer fades in at its far position while approaching; its drop goes from 120 to 44
    // only with the open phase, together with the notch.
    to(pointerOpacity_, phase == Phase::idle ? 0 : 1);
    to(pointerDrop_, open ? kPointerDropOpen : kPointerDropAway);
    update();
}

bool NotchGestureDemo::drawsPointer() const
{
    // The still pose uses the open phase, whose pointer opacity is 1, so the opacity alone would
    // not hide the pointer.
    return !a11y_.reduceMotion();
}

QRectF NotchGestureDemo::notchRect() const
{
    // At scale 1 and t = 0.5 the notch is 170 by 47, with its left edge at (300 - 170) / 2 = 65.
    const double t = openness_.value();
    const double width = mix(kClosed.width, kOpen.width, t) * scale_;
    const double height = mix(kClosed.height, kOpen.height, t) * scale_;
    return QRectF((this->width() - width) / 2, 0, width, height);
}

void NotchGestureDemo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    start();
}

void NotchGestureDemo::hideEvent(QHideEvent* event)
{
    stop();
    QWidget::hideEvent(event);
}

void NotchGestureDemo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide outline on pixels and keeps it from being cut off at
    // the widget's edge.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath backdrop = continuousCorners::roundedRect(bounds, 16 * scale_);
    painter.fillPath(backdrop, QColor(0, 0, 0, 77));
    painter.strokePath(backdrop, QPen(QColor(255, 255, 255, 26), 1));

    const QRectF notch = notchRect();
    const double radius = mix(kClosed.radius, kOpen.radius, openness_.value()) * scale_;
    painter.fillPath(NotchShape(radius).path(notch), Qt::black);
    if (rowOpacity_.value() > 0.01)
        paintPanelRow(painter, notch);

    if (drawsPointer() && pointerOpacity_.value() > 0.01) {
        const double size = kPointerSize * scale_;
        const QRectF box(width() / 2.0, pointerDrop_.value() * scale_, size, size);
        painter.setOpacity(pointerOpacity_.value() * 0.6);
        drawSymbol(painter, box.translated(0, 1 * scale_), "cursorarrow"_sym, Qt::black);
        painter.setOpacity(pointerOpacity_.value());
        drawSymbol(painter, box, "cursorarrow"_sym, Qt::white);
    }
}

// The miniature panel: artwork, two text bars and a control block along the open notch's bottom.
void NotchGestureDemo::paintPanelRow(QPainter& painter, const QRectF& notch) const
{
    const double s = scale_;
    painter.save();
    // The opening spring may pass 1, which is no valid opacity.
    painter.setOpacity(std::clamp(rowOpacity_.value(), 0.0, 1.0));
    const double bottom = notch.bottom() - 12 * s;
    const auto fill = [&](const QRectF& r, double radius, int alpha) {
        painter.fillPath(continuousCorners::roundedRect(r, radius), QColor(255, 255, 255, alpha));
    };
    const QRectF art(notch.left() + 13 * s, bottom - 30 * s, 30 * s, 30 * s);
    fill(art, 5 * s, 56);
    const double barsLeft = art.right() + 9 * s;
    // Centres the pair of bars on the artwork: two bars of 5 with a gap of 4 make 14, so they
    // start 7 above its middle, and the second one 9 below the first.
    const double barsTop = art.center().y() - (5 + 4 + 5) * s / 2;
    fill(QRectF(barsLeft, barsTop, 66 * s, 5 * s), 2.5 * s, 77);
    fill(QRectF(barsLeft, barsTop + 9 * s, 44 * s, 5 * s), 2.5 * s, 41);
    fill(QRectF(notch.right() - 13 * s - 44 * s, bottom - 30 * s, 44 * s, 30 * s), 5 * s, 36);
    painter.restore();
}

} // namespace quorvel
