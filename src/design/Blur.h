#pragma once

#include <QImage>

namespace quorvel {

// A soft blur of `image` approximating a Gaussian of `radius` pixels (three box passes), returned on
// a canvas grown by `radius` on every side so the spread is not cut off. Meant for small pictures
// (glows and shadows made once and cached), not for frames.
QImage blurred(const QImage& image, double radius);

} // namespace quorvel
