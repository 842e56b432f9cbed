#pragma once

#include "design/AnimatedValue.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace quorvel {

class AccessibilityPreferences;

// The staggered entrance of a settings card: every time the card comes on screen it starts hidden
// (transparent, 6 down) and springs into place after `index` × 0.035 s, a delay the animation speed
// does not change. A card without an index, or any card under Reduce Motion, is simply there.
class SettingsEntrance : public QObject {
    Q_OBJECT
public:
    static constexpr double staggerSeconds = 0.035;
    static constexpr double hiddenOffset = 6;

    SettingsEntrance(QWidget* target, std::optional<int> index, AccessibilityPreferences& a11y);
    ~SettingsEntrance() override;

    // The spring a card of `index` arrives with, or none when it does not move at all.
    static std::optional<Animation> animation(std::optional<int> index, bool reduceMotion);

    bool arrived() const { return arrived_; }
    // Whether the card is drawn hidden now: not arrived, Reduce Motion off, and an index.
    bool isHidden() const;
    // How far along the arrival is, 0 (hidden) to 1 (in place); a spring may overshoot.
    double progress() const { return progress_.value(); }
    double opacity() const;
    double offset() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appear();
    void frame();
    void setEffectInstalled(bool installed);

    QPointer<QWidget> target_;
    std::optional<int> index_;
    AccessibilityPreferences& a11y_;
    bool arrived_ = false;
    AnimatedValue progress_{0};
};

} // namespace quorvel
