#pragma once

#include "design/AnimatedValue.h"

#include <QObject>

#include <optional>

namespace quorvel {

class AppSettings;

// How glassy the cards, capsules and window backgrounds are drawn right now, from 0 (solid) to 1
// (glass), following the glass preference of one store. A change made through `setUseGlass` with an
// animation moves every surface over together; any other change of the preference shows at once.
class GlassTransition : public QObject {
    Q_OBJECT
public:
    // The one transition of `settings`, made on first use and owned by it.
    static GlassTransition& of(AppSettings& settings);

    double amount() const { return amount_.value(); }
    bool isChanging() const { return amount_.isAnimating(); }

    // Writes the preference and moves the surfaces over with `animation`.
    void setUseGlass(bool on, const Animation& animation);

Q_SIGNALS:
    // After every change of `amount`: the surfaces repaint.
    void changed();

private:
    explicit GlassTransition(AppSettings& settings);
    void follow(bool on);

    AppSettings& settings_;
    AnimatedValue amount_;
    std::optional<Animation> pending_;
};

} // namespace quorvel
