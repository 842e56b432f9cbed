#pragma once

#include "design/AnimatedValue.h"

#include <QWidget>

#include <optional>

namespace quorvel {

// Rows of a card that come and go together (a divider and the row it introduces). They grow open
// from nothing and shrink away again, so the card around them changes height smoothly; once gone
// they take no room and no focus.
class SettingsReveal : public QWidget {
    Q_OBJECT
public:
    explicit SettingsReveal(QWidget* parent = nullptr);

    // How a card's content changes: a speed-scaled spring, or the reduced ease under Reduce Motion.
    static Animation change(bool reduceMotion);

    void add(QWidget* row);
    bool isRevealed() const { return revealed_; }
    // Shows or hides the rows, animated when `animation` is given and the card is on screen.
    void setRevealed(bool revealed, const std::optional<Animation>& animation);
    // How open the rows are now, 0 to 1.
    double openness() const { return openness_.value(); }

private:
    void frame();
    int fullHeight() const;

    bool revealed_ = true;
    AnimatedValue openness_{1};
};

} // namespace quorvel
