#pragma once

#include "design/AnimatedValue.h"
#include "services/NowPlaying.h"

#include <QObject>
#include <QPixmap>
#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace quorvel {

// The artwork block of both media views: the picture filling a rounded tile (or a faint placeholder
// with a note), a blurred enlarged copy glowing behind it, the tile's soft shadow and the playing
// application's badge overhanging its bottom-leading corner. A new picture cross-fades over the old
// one. It is also one end of the artwork's morph with the collapsed strip's thumbnail, which the root
// view finds among the open panel's children: while the picture travels, the tile leaves its place
// empty and the glow and badge stay.
class ArtworkTile : public QObject {
    Q_OBJECT
public:
    // The sizes that differ between the two media layouts.
    struct Look {
        double side;
        double radius;
        double glowBlur;
        double shadowBlur;
        double shadowDrop;
        double badgeSide;
        double badgeRadius;
        double badgeOffset;
        double placeholderSymbol;
    };
    static constexpr Look columns{62, 13, 22, 6, 3, 20, 5, 5, 24};
    static constexpr Look focused{82, 16, 26, 8, 4, 22, 6, 6, 28};

    static constexpr double glowScale = 1.35;
    static constexpr double glowOpacity = 0.55;

    // Draws into `view` (its parent), which it asks to repaint while the picture cross-fades.
    ArtworkTile(const Look& look, QWidget* view);

    const Look& look() const { return look_; }

    // The record to draw; a new artwork token cross-fades the picture.
    void setRecord(const NowPlaying& current);
    // Where the tile lies in its view, and whether the view draws it at all.
    void setFrame(const QRectF& frame) { frame_ = frame; }
    QRectF frame() const { return frame_; }
    void setShown(bool shown) { shown_ = shown; }
    // The frame in the coordinates of one of the view's ancestors.
    QRectF frameIn(const QWidget* ancestor) const;

    // Drawn with a picture, so it takes part in the morph (a placeholder does not).
    bool hasPicture() const;
    // While the morph carries the picture, the tile's place stays empty.
    void setPictureHidden(bool hidden);
    bool isPictureHidden() const { return pictureHidden_; }
    // The picture scaled to fill the tile at `devicePixelRatio`, made once per artwork.
    QPixmap picture(double devicePixelRatio) const;

    void paint(QPainter& painter) const;

private:
    void paintGlow(QPainter& painter) const;
    void paintPicture(QPainter& painter) const;
    void paintPlaceholder(QPainter& painter) const;
    void paintBadge(QPainter& painter) const;

    Look look_;
    QWidget* view_;
    NowPlaying current_;
    QRectF frame_;
    bool hasRecord_ = false;
    bool shown_ = true;
    bool pictureHidden_ = false;
    AnimatedValue fade_;
    QPixmap previous_;
};

} // namespace quorvel
