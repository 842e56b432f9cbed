#pragma once

#include <QWidget>

namespace quorvel {

class AccessibilityPreferences;

// One dot per step; the current one in the accent and slightly larger (not larger under Reduce Motion).
class ProgressDots : public QWidget {
    Q_OBJECT
public:
    ProgressDots(int count, AccessibilityPreferences& a11y, QWidget* parent = nullptr);

    int current() const { return current_; }
    void setCurrent(int index);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int current_ = 0;
    AccessibilityPreferences& a11y_;
};

} // namespace quorvel
