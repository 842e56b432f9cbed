#pragma once

#include "design/AnimatedValue.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>

class QGraphicsOpacityEffect;
class QPainter;
class QWidget;

namespace quorvel {

// Swaps one part of a host widget for another with a crossfade: the old part, taken once as a picture,
// fades out where it stood (the host draws it from its paintEvent, under its children) while the new
// part fades in through an opacity effect that comes off as soon as it is fully in, so a settled host
// draws its parts directly.
class ContentCrossfade : public QObject {
    Q_OBJECT
public:
    explicit ContentCrossfade(QWidget* host);

    // `entering` has taken the place of `leaving`, which the caller deletes right after this call.
    // A host not on screen swaps at once.
    void swap(QWidget* leaving, QWidget* entering, const Animation& animation);
    // Ends a running crossfade at once (the host rebuilt its part without animation).
    void finish();
    // Draws the leaving part's picture at its opacity.
    void paintLeaving(QPainter& painter) const;

    bool isRunning() const { return !leaving_.isNull(); }
    double leavingOpacity() const;
    double enteringOpacity() const;

private:
    void stepped();

    QWidget* host_;
    QPointer<QWidget> entering_;
    QPointer<QGraphicsOpacityEffect> effect_;
    QPixmap leaving_;
    QPoint leavingAt_;
    double leavingFrom_ = 1;
    AnimatedValue progress_;
};

} // namespace quorvel
