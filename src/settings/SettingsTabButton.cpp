/*
 * Draws a tab as a symbol above its title and turns pointer and key events into animation or
 * signals. Selection is set from outside through setActive(), which picks the colour and may start
 * the symbol's bounce; hovering drives a separate value for the background capsule. Both animated
 * values repaint the button on each frame, and paintLabel() combines them.
 */
#include "settings/SettingsTabButton.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "design/SymbolPainter.h"
#include "settings/SettingsStyle.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int kPaddingX = 8;
constexpr int kSpacing = 4;
constexpr double kSymbolSize = 14;
constexpr double kSymbolFrame = 16;
constexpr double kTitleSize = 10;
constexpr double kHoverFill = 0.07;
constexpr double kBounceScale = 1.22;

bool reduceMotionIsOn()
{
    return AccessibilityPreferences::shared().reduceMotion();
}
} // namespace

SettingsTabButton::SettingsTabButton(const QString& title, const QString& symbol, QWidget* parent)
    : PressableButton(parent)
    , symbol_(symbol)
{
    setText(title);
    setAccessibleName(title);
    setFont(settingsStyle::font(kTitleSize, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hover_.setOnFrame([this] { update(); });
    bounce_.setOnFrame([this] { update(); });
}

QSize SettingsTabButton::sizeHint() const
{
    // A title 50 pixels wide needs 66 with its padding and gets the minimum of 76; one of 70 gets
    // 86.
    return {std::max(minimumWidth, fontMetrics().horizontalAdvance(text()) + 2 * kPaddingX), height};
}

void SettingsTabButton::setActive(bool active, bool animated)
{
    // Without this check, selecting the same tab again would replay the bounce.
    if (active_ == active)
        return;
    active_ = active;
    if (animated && !reduceMotionIsOn()) {
        // Starts enlarged at 1.22 and springs back to 1, so the symbol is about 17 pixels wide at
        // first and then settles at 14.
        bounce_.jumpTo(kBounceScale);
        bounce_.animateTo(1, Animation::spring(scaled(0.35), 0.45));
    }
    // Needed without a bounce too, because the colour changes with the state.
    update();
}

void SettingsTabButton::setHovering(bool hovering)
{
    hovering_ = hovering;
    const bool reduce = reduceMotionIsOn();
    hover_.animateTo(hovering ? 1 : 0, reduce ? Motion::reduced() : Animation::spring(scaled(0.2), 0.85));
}

void SettingsTabButton::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void SettingsTabButton::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

void SettingsTabButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Both arrows end here and do not reach the base class; which neighbour exists is decided by
    // whoever handles the signal.
    case Qt::Key_Left:
        Q_EMIT neighbourWanted(-1);
        return;
    case Qt::Key_Right:
        Q_EMIT neighbourWanted(1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    default:
        PressableButton::keyPressEvent(event);
    }
}

void SettingsTabButton::paintLabel(QPainter& painter, const QRectF& bounds)
{
    using namespace settingsStyle;
    // The fill grows with the hover value: halfway it has an opacity of 0.035. The active tab gets
    // none, as it is marked by the pill.
    if (!active_ && hover_.value() > 0)
        painter.fillPath(continuousCorners::capsule(bounds), withOpacity(primary(palette()), kHoverFill * hover_.value()));
    const QColor foreground = active_ ? accent(palette()) : secondary(palette());
    const double titleHeight = fontMetrics().height();
    // Centres symbol, gap and title as one block. In bounds 46 high with a title 12 high, (46 - 16
    // - 4 - 12) / 2 leaves 7 above.
    const double top = (bounds.height() - kSymbolFrame - kSpacing - titleHeight) / 2;
    QRectF symbolBox(0, 0, kSymbolSize * bounce_.value(), kSymbolSize * bounce_.value());
    // The box grows around the centre of a fixed 16 pixel frame, so a bounce does not push the
    // title down.
    symbolBox.moveCenter(QPointF(bounds.center().x(), bounds.top() + top + kSymbolFrame / 2));
    drawSymbol(painter, symbolBox, symbol_, foreground);
    painter.setPen(foreground);
    painter.setFont(font());
    painter.drawText(QRectF(bounds.left(), bounds.top() + top + kSymbolFrame + kSpacing, bounds.width(), titleHeight),
                     Qt::AlignHCenter | Qt::AlignTop, text());
    if (focusRing_.shows(*this))
        drawFocusRing(painter, bounds, bounds.height() / 2, palette());
}

void SettingsTabButton::focusInEvent(QFocusEvent* event)
{
    focusRing_.focusIn(event->reason());
    PressableButton::focusInEvent(event);
}

} // namespace quorvel
