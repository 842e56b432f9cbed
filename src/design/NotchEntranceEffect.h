#pragma once

#include "design/NotchEntrance.h"
#include "design/SparsePicture.h"

#include <QGraphicsEffect>
#include <QPointer>
#include <QTransform>

#include <optional>

namespace quorvel {

// The entrance for a part of the expanded panel that is made of child widgets, which a painter's
// opacity and scale do not reach: installed on the part's widget, it draws the part with its children
// at the entrance's opacity and scale from the moment the part comes on screen, and takes itself off
// once the part is fully in, so a settled panel draws without the detour through a picture.
// The part is drawn into the picture once and again only when it or a widget inside it changes its
// look, not on every frame of the entrance; a frame that would draw the picture as the last one did
// (the same opacity step, the same scale on the pixel grid) is skipped.
class NotchEntranceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    // Installs the entrance on `part` (which then owns it); it plays when `part` is shown.
    static NotchEntranceEffect* install(QWidget* part, int index, bool reduceMotion);

    const NotchEntrance& entrance() const { return entrance_; }

protected:
    void draw(QPainter* painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    NotchEntranceEffect(QWidget* part, int index, bool reduceMotion);
    void appear();
    void stepped();
    void watch(QObject* object);
    void unwatch(QObject* object);
    void dropPicture();
    struct Look {
        int opacityStep = 0;
        QTransform transform;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    QPointer<QWidget> part_;
    const int index_;
    const bool reduceMotion_;
    NotchEntrance entrance_;
    SparsePicture picture_;
    QPoint pictureOffset_;
    std::optional<Look> requested_;
};

} // namespace quorvel
