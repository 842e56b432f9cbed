/*
 * Draws the icon from vector shapes at whatever size is asked, so the widget and the multi-size
 * QIcon share one static routine. The widget fixes its size once in the constructor, with room for
 * the shadow, and its paint event works the tile's position back from that size, then draws the
 * shadow first and the tile over it.
 */
#include "onboarding/ApplicationIcon.h"

#include "design/ContinuousCorners.h"
#include "notch/surface/NotchShape.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <optional>

namespace quorvel {

ApplicationIcon::ApplicationIcon(int side, std::optional<Shadow> shadow, QWidget* parent)
    : QWidget(parent)
    , side_(side)
    , shadow_(shadow)
{
    // Equal room on all four sides keeps the tile centred even though the shadow is shifted: blur
    // 20 and dropY 8 give a margin of 28, so a tile of 100 makes a widget of 156.
    const int margin = shadow_ ? int(shadow_->blur + shadow_->dropY) : 0;
    setFixedSize(side_ + 2 * margin, side_ + 2 * margin);
}

// Proportions on a 1024 grid, shared with the SVG.
void ApplicationIcon::paint(QPainter& painter, const QRectF& tile)
{
    // Only the width sets the unit, so the tile has to be square to keep its proportions. At 256 a
    // unit is 0.25, and the 896 body is 224 wide, inset by 16.
    const double u = tile.width() / 1024.0;
    const auto at = [&](double x, double y, double w, double h) {
        return QRectF(tile.left() + x * u, tile.top() + y * u, w * u, h * u);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient graphite(tile.topLeft(), tile.bottomLeft());
    graphite.setColorAt(0, QColor(0x3A, 0x3A, 0x40));
    graphite.setColorAt(1, QColor(0x16, 0x16, 0x1A));
    painter.fillPath(continuousCorners::roundedRect(at(64, 64, 896, 896), 200 * u), graphite);

    const QRectF screen = at(144, 176, 736, 672);
    QLinearGradient light(screen.topLeft(), screen.bottomRight());
    light.setColorAt(0, QColor(0x6E, 0x8B, 0xFF));
    light.setColorAt(1, QColor(0xB0, 0x6A, 0xF0));
    painter.fillPath(continuousCorners::roundedRect(screen, 72 * u), light);

    // Shares the screen's top, 176, and its centre line, 512, so the notch hangs from the screen's
    // edge.
    const QRectF notch = at(332, 176, 360, 150);
    painter.fillPath(NotchShape(64 * u).path(notch), Qt::black);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x7C, 0xF5, 0xB0));
    painter.drawEllipse(at(632, 236, 30, 30));
    painter.restore();
}

QIcon ApplicationIcon::icon()
{
    QIcon icon;
    for (int side : {16, 22, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, QRectF(0, 0, side, side));
        icon.addPixmap(pixmap);
    }
    return icon;
}

void ApplicationIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double margin = (width() - side_) / 2.0;
    const QRectF tile(margin, margin, side_, side_);
    if (shadow_) {
        // A few widening, fading copies of the tile's outline stand in for a blurred shadow.
        painter.setRenderHint(QPainter::Antialiasing);
        const int rings = 6;
        // The rings share one faint alpha and overlap inwards, so the shadow darkens towards the
        // tile: opacity 0.3 gives int(12.75) = 12 for each ring.
        for (int i = rings; i >= 1; --i) {
            const double spread = shadow_->blur * i / rings;
            QColor colour(0, 0, 0, int(255 * shadow_->opacity / rings));
            const QRectF r = tile.adjusted(64.0 * side_ / 1024 - spread, 64.0 * side_ / 1024 - spread + shadow_->dropY,
                                           -64.0 * side_ / 1024 + spread, -64.0 * side_ / 1024 + spread + shadow_->dropY);
            painter.fillPath(continuousCorners::roundedRect(r, 200.0 * side_ / 1024 + spread), colour);
        }
    }
    paint(painter, tile);
}

} // namespace quorvel
