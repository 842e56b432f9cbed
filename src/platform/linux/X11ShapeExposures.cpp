#include "platform/linux/X11ShapeExposures.h"

#include <algorithm>

namespace quorvel::platform::linux_backend {

namespace {
// Sequence numbers wrap: `a` comes before `b` when it lies less than half the range behind.
bool before(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b) < 0;
}
} // namespace

X11ShapeExposures::Shaped* X11ShapeExposures::find(uint32_t window)
{
    const auto it = std::find_if(windows_.begin(), windows_.end(), [window](const Shaped& s) { return s.window == window; });
    return it == windows_.end() ? nullptr : &*it;
}

void X11ShapeExposures::shapeSent(uint32_t window, uint32_t sequence, const QRegion& shape)
{
    Shaped* shaped = find(window);
    if (!shaped) {
        // Coming from no shape (the whole window) a shape only takes away: the server exposes nothing.
        windows_.push_back({window, shape, {}});
        return;
    }
    const QRegion uncovered = shape - shaped->shape;
    shaped->shape = shape;
    if (!uncovered.isEmpty())
        shaped->grown.push_back({sequence, uncovered.boundingRect(), uncovered});
}

void X11ShapeExposures::shapeRemoved(uint32_t window)
{
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [window](const Shaped& s) { return s.window == window; }),
                   windows_.end());
}

std::optional<QRegion> X11ShapeExposures::takeExpose(uint32_t window, uint32_t sequence, const QRect& area, bool last)
{
    Shaped* shaped = find(window);
    if (!shaped)
        return std::nullopt;
    // Notices come in request order: a shape sent before this notice's request can bring none later.
    auto& grown = shaped->grown;
    grown.erase(std::remove_if(grown.begin(), grown.end(), [sequence](const Grown& g) { return before(g.sequence, sequence); }),
                grown.end());
    if (grown.empty() || grown.front().sequence != sequence)
        return std::nullopt;
    const Grown match = grown.front();
    grown.erase(grown.begin());
    // Anything else (a window above cut the notice short, or it is one of several) is a real
    // exposure: it is handled as it comes.
    if (!last || area != match.extent)
        return std::nullopt;
    return match.uncovered;
}

} // namespace quorvel::platform::linux_backend
