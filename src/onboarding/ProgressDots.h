#pragma once

#include "design/AnimatedValue.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace quorvel {

class AccessibilityPreferences;

// One dot per step; the current one in the accent and slightly larger (not larger under Reduce
// Motion). A change of step springs the dots over, or fades them under Reduce Motion.
class ProgressDots : public QWidget {
    Q_OBJECT
public:
    ProgressDots(int count, AccessibilityPreferences& a11y, QWidget* parent = nullptr);

    int current() const { return current_; }
    void setCurrent(int index, bool animated);
    QSize sizeHint() const override;

    // How far dot `index` is drawn as the current one now: 0 a plain dot, 1 the current one (a
    // spring may pass 1 briefly).
    double emphasis(int index) const;
    // The dot's scale about its centre now.
    double scale(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int current_ = 0;
    AccessibilityPreferences& a11y_;
    std::vector<std::unique_ptr<AnimatedValue>> emphasis_;
};

} // namespace quorvel
