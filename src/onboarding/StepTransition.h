#pragma once

#include "design/Animation.h"

#include <QList>
#include <QMargins>
#include <QWidget>

#include <optional>

namespace quorvel {

// The welcome flow's step area: the current step's content and, while a change plays, the steps on
// their way out. Going forward the arriving step slides in from the trailing edge while fading in and
// the leaving one slides out to the leading edge while fading out; going back mirrors both. Under
// Reduce Motion both only fade. A change during a change carries on from where each part is.
class StepTransition : public QWidget {
    Q_OBJECT
public:
    enum class Direction { forward, back };

    // Where a step is drawn now: its sideways shift in pixels (positive towards the right) and its
    // opacity.
    struct Look {
        double offset = 0;
        double opacity = 1;
    };

    // The steps are laid out inside `margins`.
    explicit StepTransition(const QMargins& margins, QWidget* parent = nullptr);

    // Replaces the current step by `content` (owned from now on). With an animation and on screen
    // the change plays as described above; otherwise the old step goes at once.
    void present(QWidget* content, Direction direction, const std::optional<Animation>& animation, bool reduceMotion);

    QWidget* current() const;
    // The look of `content` (the current step or one still leaving), if it is here.
    std::optional<Look> look(const QWidget* content) const;
    int leavingCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Piece;

    void removeAllAtOnce();
    void finished(Piece* piece);

    QList<Piece*> pieces_; // the leaving ones first, the current one last
};

} // namespace quorvel
