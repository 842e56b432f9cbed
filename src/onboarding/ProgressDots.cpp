/*
 * Gives each dot its own animated emphasis between plain and current, from which painting derives
 * both colour and size. Changing the step retargets all of them, so the old dot fades back while
 * the new one grows.
 */
#include "onboarding/ProgressDots.h"

#include "design/AccessibilityPreferences.h"
#include "design/ColorMix.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "settings/SettingsStyle.h"

#include <QPainter>

namespace quorvel {

namespace {
constexpr double kDot = 6;
constexpr double kSpacing = 7;
constexpr double kCurrentScale = 1.25;
} // namespace

ProgressDots::ProgressDots(int count, AccessibilityPreferences& a11y, QWidget* parent)
    : QWidget(parent)
    , count_(count)
    , a11y_(a11y)
{
    for (int i = 0; i < count_; ++i) {
        emphasis_.push_back(std::make_unique<AnimatedValue>(i == current_ ? 1 : 0));
        emphasis_.back()->setOnFrame([this] { update(); });
    }
    // The scale reads the preference while painting, so a repaint is enough to apply a change.
    connect(&a11y_, &AccessibilityPreferences::reduceMotionChanged, this, qOverload<>(&QWidget::update));
}

void ProgressDots::setCurrent(int index, bool animated)
{
    // The index is not checked: one outside the range leaves all dots plain.
    current_ = index;
    const Animation change = a11y_.reduceMotion() ? Motion::reduced() : Animation::spring(scaled(0.2), 0.85);
    for (int i = 0; i < count_; ++i) {
        const double target = i == current_ ? 1 : 0;
        if (animated)
            emphasis_[i]->animateTo(target, change);
        else
            emphasis_[i]->jumpTo(target);
    }
}

double ProgressDots::emphasis(int index) const
{
    // Unlike setCurrent(), this throws std::out_of_range for a bad index.
    return emphasis_.at(index)->value();
}

double ProgressDots::scale(int index) const
{
    return a11y_.reduceMotion() ? 1 : 1 + (kCurrentScale - 1) * emphasis(index);
}

QSize ProgressDots::sizeHint() const
{
    // The extra 2 leaves 1 on each side for the enlarged dot, which overhangs by 0.75. Four dots
    // ask for 24 + 21 + 2 = 47 by int(9.5) = 9.
    return QSize(int(count_ * kDot + (count_ - 1) * kSpacing + 2), int(kDot * kCurrentScale + 2));
}

void ProgressDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double width = count_ * kDot + (count_ - 1) * kSpacing;
    // Positions come from the plain dot size, so a dot grows about its centre without pushing its
    // neighbours.
    double x = (this->width() - width) / 2;
    const double centreY = height() / 2.0;
    const QColor plain = settingsStyle::withOpacity(settingsStyle::secondary(palette()), 0.35);
    const QColor tint = settingsStyle::accent(palette());
    for (int i = 0; i < count_; ++i, x += kDot + kSpacing) {
        const double size = kDot * scale(i);
        painter.setBrush(mixed(plain, tint, emphasis(i)));
        painter.drawEllipse(QPointF(x + kDot / 2, centreY), size / 2, size / 2);
    }
}

} // namespace quorvel
