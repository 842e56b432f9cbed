#pragma once

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel::platform::linux_backend {

// Tells apart the expose notices that a grown bounding shape of ours brings. A server without a
// compositor tells of what a grown shape uncovered, but past a couple of dozen rectangles (a rounded
// outline's band) as one notice for that band's whole extent, which for a silhouette growing on all
// sides is the whole silhouette: a client that redraws what it is told would send it all again on
// every frame of a growing animation. Only the band has to be drawn. Native pixels throughout.
class X11ShapeExposures {
public:
    // The bounding shape `shape` went out for `window` in request `sequence`.
    void shapeSent(uint32_t window, uint32_t sequence, const QRegion& shape);
    // The window lost its bounding shape: whatever shows next is the server's to tell.
    void shapeRemoved(uint32_t window);

    // For an expose notice: what the shape newly uncovered, when the notice is the one a grown shape
    // of ours brought (sent while that request was handled, alone, covering exactly the extent of
    // what it uncovered); nothing when the notice has to be handled as it is.
    std::optional<QRegion> takeExpose(uint32_t window, uint32_t sequence, const QRect& area, bool last);

private:
    struct Grown {
        uint32_t sequence;
        QRect extent;
        QRegion uncovered;
    };
    struct Shaped {
        uint32_t window;
        QRegion shape;
        std::vector<Grown> grown;
    };
    Shaped* find(uint32_t window);

    std::vector<Shaped> windows_;
};

} // namespace quorvel::platform::linux_backend
