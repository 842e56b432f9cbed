/*
 * Draws a charging bolt whose opacity follows a looping pulse, started and stopped by the host
 * through setOnScreen.
 */
#include "modules/BatteryBolt.h"

#include "design/Motion.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "modules/BatteryView.h"

#include <QPainter>

namespace quorvel {

BatteryBolt::BatteryBolt()
    : pulse_(restOpacity, 1.0, Motion::ambientPulse(), true)
{
}

void BatteryBolt::setOnScreen(bool onScreen)
{
    if (onScreen)
        pulse_.start();
    else
        pulse_.stop();
}

void BatteryBolt::paint(QPainter& painter, const QRectF& box) const
{
    painter.save();
    // Multiplying keeps a fade the host has already set: 0.5 from the host and 0.4 from the pulse
    // give 0.2.
    painter.setOpacity(painter.opacity() * pulse_.value());
    drawSymbol(painter, box, "bolt.fill"_sym, BatteryView::green);
    painter.restore();
}

} // namespace quorvel
