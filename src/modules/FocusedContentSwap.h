#pragma once

#include "design/AnimatedValue.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>

class QPainter;
class QWidget;

namespace quorvel {

// The one-at-a-time layout's change of module: the old module view, pictured once as it goes, shrinks
// to 97 % about its centre while fading out, and the new one grows from 97 % while fading in, both on
// one animation. The new view is drawn through an effect only while it comes in.
class FocusedContentSwap : public QObject {
    Q_OBJECT
public:
    static constexpr double hiddenScale = 0.97;

    // Paints into `host`, the parent of both module views.
    explicit FocusedContentSwap(QWidget* host);

    // `leaving` is pictured now, before its owner deletes it; `arriving` comes in with `animation`.
    void start(QWidget& leaving, QWidget& arriving, const Animation& animation);
    bool isSwapping() const { return progress_.isAnimating(); }
    double progress() const { return progress_.value(); }

    // The look of each side at `progress` (0 as the swap starts, 1 when it is done).
    static double incomingOpacity(double progress);
    static double incomingScale(double progress);
    static double outgoingOpacity(double progress) { return incomingOpacity(1 - progress); }
    static double outgoingScale(double progress) { return incomingScale(1 - progress); }

    // Draws the leaving picture (the host calls it from its paint event).
    void paintLeaving(QPainter& painter) const;

private:
    void stepped();
    void settle();

    QWidget* host_;
    AnimatedValue progress_;
    QPixmap leaving_;
    QRect leavingRect_;
    QPointer<QWidget> arriving_;
};

} // namespace quorvel
