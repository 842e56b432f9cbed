#pragma once

#include "settings/FocusRing.h"
#include "design/AnimatedValue.h"
#include "design/PressableButton.h"

namespace quorvel {

// One tab of the settings window's tab bar: its symbol over its title, in the accent while it is the
// selected tab. The selected tab's pill is drawn by the bar (it travels between buttons); an
// unselected tab shows a faint capsule under the pointer. The symbol bounces when the tab is
// selected or deselected.
class SettingsTabButton : public PressableButton {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 76;
    static constexpr int height = 46;

    SettingsTabButton(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    bool isActive() const { return active_; }
    void setActive(bool active, bool animated);
    bool hovering() const { return hovering_; }
    double hoverOpacity() const { return hover_.value(); }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Left or Right pressed while focused: the neighbouring tab is wanted (-1 or +1).
    void neighbourWanted(int direction);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovering(bool hovering);

    QString symbol_;
    bool active_ = false;
    bool hovering_ = false;
    AnimatedValue hover_{0};
    AnimatedValue bounce_{1};
    FocusRing focusRing_;
};

} // namespace quorvel
