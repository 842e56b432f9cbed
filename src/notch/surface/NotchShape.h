#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

namespace quorvel {

// The notch silhouette: square at the top, where it meets the screen edge, with continuous rounded
// corners at the bottom.
class NotchShape {
public:
    explicit NotchShape(double cornerRadius) : cornerRadius_(cornerRadius) {}

    double cornerRadius() const { return cornerRadius_; }

    // The radius actually drawn in a rectangle of `size`: at most half its height, then at most half
    // its width.
    static double effectiveRadius(double cornerRadius, const QSizeF& size);

    // The closed silhouette filling `rect` exactly.
    QPainterPath path(const QRectF& rect) const;

private:
    double cornerRadius_;
};

} // namespace quorvel
