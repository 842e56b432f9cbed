#pragma once

#include <QPainterPath>
#include <QRectF>

namespace quorvel {

// The notch's outline without its top edge, with circular corners: down the right side, round the
// bottom and up the left side. The glow strokes it; an open path, so nothing is drawn along the
// screen edge.
class NotchEdgeShape {
public:
    explicit NotchEdgeShape(double cornerRadius) : cornerRadius_(cornerRadius) {}

    double cornerRadius() const { return cornerRadius_; }

    // From the top-right corner of `rect` to its top-left corner; not closed.
    QPainterPath path(const QRectF& rect) const;

private:
    double cornerRadius_;
};

} // namespace quorvel
