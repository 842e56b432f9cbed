/*
 * Paints a switch from one animated number that is 0 when off and 1 when on; it sets both the
 * knob's place and the blend of the track colour. A click or key press flips the state through
 * nextCheckState(), which animates that number, while setChecked() arrives at checkStateSet(),
 * which jumps it.
 */
#include "settings/SettingsSwitch.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "settings/SettingsStyle.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace quorvel {

namespace {
constexpr QSize kSize(34, 20);
constexpr double kKnobInset = 2;
} // namespace

SettingsSwitch::SettingsSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    knob_.setOnFrame([this] { update(); });
}

QSize SettingsSwitch::sizeHint() const
{
    // Three pixels on each side make 40 × 26, matching the 3 pixel outset of the ring in
    // paintEvent().
    return kSize + QSize(6, 6); // room for the focus ring
}

void SettingsSwitch::checkStateSet()
{
    // Qt does not call this for a setChecked() made inside nextCheckState(), so a user's toggle
    // keeps its animation.
    moveKnob(false);
}

void SettingsSwitch::nextCheckState()
{
    // The base class flips the state first, because moveKnob() takes its target from isChecked().
    QAbstractButton::nextCheckState();
    moveKnob(true);
}

void SettingsSwitch::moveKnob(bool animated)
{
    const double target = isChecked() ? 1 : 0;
    if (!animated) {
        knob_.jumpTo(target);
        return;
    }
    const bool reduce = AccessibilityPreferences::shared().reduceMotion();
    knob_.animateTo(target, reduce ? Motion::reduced() : Animation::spring(scaled(0.25), 0.85));
}

void SettingsSwitch::keyPressEvent(QKeyEvent* event)
{
    // Space is left to the base class, which handles it as a button press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    using namespace settingsStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(kSize)).translated((width() - kSize.width()) / 2.0,
                                                                          (height() - kSize.height()) / 2.0);
    // Limited to 0..1 so the blended channels stay between the two colours. The knob's position
    // below uses the unlimited value, so an overshoot shows in its movement only.
    const double on = std::clamp(knob_.value(), 0.0, 1.0);
    const QColor offColor = withOpacity(primary(palette()), 0.16);
    const QColor onColor = accent(palette());
    QColor fill;
    fill.setRgbF(offColor.redF() + (onColor.redF() - offColor.redF()) * on,
                 offColor.greenF() + (onColor.greenF() - offColor.greenF()) * on,
                 offColor.blueF() + (onColor.blueF() - offColor.blueF()) * on,
                 offColor.alphaF() + (onColor.alphaF() - offColor.alphaF()) * on);
    painter.fillPath(continuousCorners::capsule(track), fill);
    const double knobSize = track.height() - 2 * kKnobInset;
    // The knob is 20 - 4 = 16 wide, which leaves 34 - 4 - 16 = 14 pixels to travel.
    const double travel = track.width() - 2 * kKnobInset - knobSize;
    const QRectF knob(track.left() + kKnobInset + travel * knob_.value(), track.top() + kKnobInset, knobSize, knobSize);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
    if (focusRing_.shows(*this))
        drawFocusRing(painter, track.adjusted(-3, -3, 3, 3), track.height() / 2 + 3, palette());
}

void SettingsSwitch::focusInEvent(QFocusEvent* event)
{
    // The ring is told how the focus arrived; paintEvent() later asks it whether to draw.
    focusRing_.focusIn(event->reason());
    QAbstractButton::focusInEvent(event);
}

} // namespace quorvel
