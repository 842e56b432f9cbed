#pragma once

#include "design/LoopingValue.h"

#include <QRectF>

#include <functional>

class QPainter;

namespace quorvel {

// The lone charging bolt of the collapsed strip, breathing between 40 % and full opacity. Painted by
// its host; it breathes only while the host says it is on screen, and costs nothing otherwise.
class BatteryBolt {
public:
    static constexpr double restOpacity = 0.4;
    static constexpr double fontSize = 10;

    BatteryBolt();

    void setOnFrame(std::function<void()> onFrame) { pulse_.setOnFrame(std::move(onFrame)); }

    // On screen it pulses for ever; off screen it stops and starts dim again next time.
    void setOnScreen(bool onScreen);
    bool isPulsing() const { return pulse_.isRunning(); }
    double opacity() const { return pulse_.value(); }

    // Draws the bolt centred in `box`.
    void paint(QPainter& painter, const QRectF& box) const;

private:
    LoopingValue pulse_;
};

} // namespace quorvel
