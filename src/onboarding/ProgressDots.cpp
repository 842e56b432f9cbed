#include "onboarding/ProgressDots.h"

#include "design/AccessibilityPreferences.h"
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
    connect(&a11y_, &AccessibilityPreferences::reduceMotionChanged, this, qOverload<>(&QWidget::update));
}

void ProgressDots::setCurrent(int index)
{
    current_ = index;
    update();
}

QSize ProgressDots::sizeHint() const
{
    return QSize(int(count_ * kDot + (count_ - 1) * kSpacing + 2), int(kDot * kCurrentScale + 2));
}

void ProgressDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double width = count_ * kDot + (count_ - 1) * kSpacing;
    double x = (this->width() - width) / 2;
    const double centreY = height() / 2.0;
    for (int i = 0; i < count_; ++i, x += kDot + kSpacing) {
        const bool current = i == current_;
        const double size = current && !a11y_.reduceMotion() ? kDot * kCurrentScale : kDot;
        painter.setBrush(current ? settingsStyle::accent(palette())
                                 : settingsStyle::withOpacity(settingsStyle::secondary(palette()), 0.35));
        painter.drawEllipse(QPointF(x + kDot / 2, centreY), size / 2, size / 2);
    }
}

} // namespace quorvel
