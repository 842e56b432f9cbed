#pragma once

#include "settings/FocusRing.h"
#include <QAbstractSlider>

namespace quorvel {

// A horizontal slider over a range of doubles that moves in whole steps (the integer positions of the
// underlying slider count steps: position n is n × step). The pointer reports the exact value under
// it, which its owner snaps; the arrow keys move one step and Page Up/Down ten, Home/End to the ends.
// `userMoved` carries every change the user makes; `setDoubleValue` moves it without telling.
class SettingsSlider : public QAbstractSlider {
    Q_OBJECT
public:
    SettingsSlider(double minimum, double maximum, double step, QWidget* parent = nullptr);

    double doubleValue() const;
    void setDoubleValue(double value);
    double step() const { return step_; }
    // The value at `x` in this widget, limited to the range.
    double valueAt(double x) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void userMoved(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double fraction() const;
    double trackLeft() const;
    double trackWidth() const;

    double minimum_;
    double maximum_;
    double step_;
    double exact_;
    bool dragging_ = false;
    FocusRing focusRing_;
};

} // namespace quorvel
