#pragma once

#include "design/AnimatedValue.h"
#include "notch/surface/AmbientGlowImage.h"

#include <QColor>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

namespace quorvel {

// A soft halo in the colour of the playing artwork around the notch's outline (not along the screen
// edge). It is painted behind the black silhouette, so only the outer half of each stroke shows.
// It fades in and out, and a new picture cross-fades it to the new colour.
class AmbientGlow {
public:
    // What the glow follows: the preference, the player and the artwork.
    struct Input {
        bool enabled = false; // the ambient-glow preference
        bool isPlaying = false;
        std::optional<QColor> accent;
        std::optional<qint64> artworkToken;

        bool operator==(const Input&) const = default;
    };

    // One stroke of the outline: its width, its blur radius and its opacity.
    struct Stroke {
        double width;
        double blur;
        double opacity;

        bool operator==(const Stroke&) const = default;
    };

    // A colour the glow shows now, at its opacity: one, or two while it cross-fades.
    struct Layer {
        QColor color;
        double opacity;

        bool operator==(const Layer&) const = default;
    };

    // How far the glow reaches outside the outline.
    static constexpr double reach = 8;

    AmbientGlow();

    void setOnFrame(std::function<void()> onFrame);
    void setInput(const Input& input);

    // Anything to paint at all (shown, or still fading out).
    bool isVisible() const;
    // The colours to paint, the one fading out first; none when nothing shows.
    std::vector<Layer> layers() const;
    void paint(QPainter& painter, const QRectF& surface, double cornerRadius, bool isExpanded) const;

    // Drawn only while media plays with an accent colour, and only with the preference on.
    static bool isShown(const Input& input);
    // The wide soft stroke behind, then the thin bright one in front.
    static Stroke wideStroke(bool isExpanded);
    static Stroke thinStroke(bool isExpanded);

private:
    // What a rendering of the strokes was made for: the same key gives the same pixels.
    struct Key {
        QTransform toDevice;
        QRectF surface;
        double cornerRadius = 0;
        bool isExpanded = false;
        std::vector<Layer> layers;
        QRect clip; // device pixels

        bool operator==(const Key&) const = default;
    };

    static void paintStrokes(QPainter& painter, const QPainterPath& outline, bool isExpanded, const Layer& layer);

    Input input_;
    QColor color_;
    QColor previousColor_;
    AnimatedValue presence_;
    AnimatedValue crossFade_;
    // The strokes of the last paint, kept for the next one until something they show changes.
    mutable Key renderedFor_;
    mutable AmbientGlowImage rendered_;
};

} // namespace quorvel
