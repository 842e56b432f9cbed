/*
 * Paints an accent disc and a ring around it whose opacity is an animated value. Selecting only
 * sets that value's target; each animation frame requests a repaint, and painting reads the
 * current opacity back. Keyboard focus is tracked separately, from the reason given when focus
 * arrives, and is consulted at paint time.
 */
#include "settings/SwatchButton.h"

#include "design/AccessibilityPreferences.h"
#include "design/ColorText.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "settings/SettingsStyle.h"

#include <QFocusEvent>
#include <QApplication>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int kDisc = 22;
constexpr int kRingGap = 3;
constexpr double kRingWidth = 2;
constexpr double kRingOpacity = 0.9;
} // namespace

SwatchButton::SwatchButton(const AccentPalette::Swatch& swatch, QWidget* parent)
    : PressableButton(parent)
    , swatch_(swatch)
{
    setToolTip(swatch.name);
    setAccessibleName(swatch.name);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    ring_.setOnFrame([this] { update(); });
}

QSize SwatchButton::sizeHint() const
{
    // The ring's room is part of the size: 22 + 2 × 3 gives a 28-point square.
    return {kDisc + 2 * kRingGap, kDisc + 2 * kRingGap};
}

void SwatchButton::setSelected(bool selected, bool animated)
{
    selected_ = selected;
    const double target = selected ? kRingOpacity : 0;
    if (!animated) {
        ring_.jumpTo(target);
        return;
    }
    const bool reduce = AccessibilityPreferences::shared().reduceMotion();
    ring_.animateTo(target, reduce ? Motion::reduced() : Animation::spring(scaled(0.2), 0.85));
}

void SwatchButton::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const QRectF disc = bounds.adjusted(kRingGap, kRingGap, -kRingGap, -kRingGap);
    // A hex string that does not parse falls back to the application's highlight colour.
    const QColor fill = colorFromHex(swatch_.hex).value_or(QApplication::palette().color(QPalette::Highlight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    if (ring_.value() > 0) {
        painter.setPen(QPen(settingsStyle::withOpacity(settingsStyle::primary(palette()), ring_.value()), kRingWidth));
        painter.setBrush(Qt::NoBrush);
        // A stroke straddles its path, so insetting by half the pen width keeps it inside the
        // bounds: it covers 0 to 2, leaving a 1-point gap before the disc at 3.
        painter.drawEllipse(bounds.adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2, -kRingWidth / 2));
    }
    if (focusRing_.shows(*this))
        settingsStyle::drawFocusRing(painter, disc.adjusted(-1, -1, 1, 1), disc.height() / 2 + 1, palette());
}

void SwatchButton::focusInEvent(QFocusEvent* event)
{
    focusRing_.focusIn(event->reason());
    PressableButton::focusInEvent(event);
}

} // namespace quorvel
