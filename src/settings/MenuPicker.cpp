/*
 * Paints a combo box by hand while leaving its menu and input handling to QComboBox. paintEvent
 * does not call the base class, so whatever should be visible on the closed field has to be drawn
 * there.
 */
#include "settings/MenuPicker.h"

#include "design/ContinuousCorners.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "settings/SettingsStyle.h"

#include <QFocusEvent>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int kHeight = 22;
constexpr double kRadius = 6;
constexpr double kTextSize = 12;
} // namespace

MenuPicker::MenuPicker(const QStringList& items, QWidget* parent)
    : QComboBox(parent)
{
    addItems(items);
    setFont(settingsStyle::font(kTextSize, QFont::Medium));
    setFixedHeight(kHeight);
    // StrongFocus also accepts focus by click, so focusRing_ is needed to tell a click from the
    // keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void MenuPicker::paintEvent(QPaintEvent*)
{
    using namespace settingsStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = continuousCorners::roundedRect(body, kRadius);
    painter.fillPath(outline, palette().color(QPalette::Button));
    painter.setPen(QPen(withOpacity(primary(palette()), 0.18), 1));
    painter.drawPath(outline);
    painter.setPen(primary(palette()));
    painter.setFont(font());
    // The text ends 24 before the right edge and the chevron starts 20 before it, which leaves a
    // gap of 4; the chevron, 14 wide, ends 6 from the edge.
    painter.drawText(body.adjusted(10, 0, -24, 0), Qt::AlignVCenter | Qt::AlignLeft, currentText());
    const QRectF chevron(body.right() - 20, body.top() + 4, 14, body.height() - 8);
    drawSymbol(painter, chevron, "chevron.up.chevron.down"_sym, secondary(palette()));
    if (focusRing_.shows(*this))
        drawFocusRing(painter, body, kRadius, palette());
}

void MenuPicker::focusInEvent(QFocusEvent* event)
{
    focusRing_.focusIn(event->reason());
    QComboBox::focusInEvent(event);
}

} // namespace quorvel
