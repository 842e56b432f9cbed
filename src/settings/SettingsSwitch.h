#pragma once

#include "settings/FocusRing.h"
#include "design/AnimatedValue.h"

#include <QAbstractButton>

namespace quorvel {

// The on/off switch of the settings rows. It has no label of its own (the row's title names it, also
// for assistive technology); Space and Return toggle it when it has the keyboard focus. `clicked`
// carries the user's changes; `setChecked` moves it without telling.
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Where the knob is: 0 off, 1 on.
    double knobPosition() const { return knob_.value(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void moveKnob(bool animated);

    AnimatedValue knob_;
    FocusRing focusRing_;
};

} // namespace quorvel
