#pragma once

#include "settings/FocusRing.h"
#include "design/AccentPalette.h"
#include "design/AnimatedValue.h"
#include "design/PressableButton.h"

namespace quorvel {

// One accent swatch: a 22-point disc in the swatch's colour inside a ring that shows while the
// swatch is the chosen accent. Its tooltip and accessible name are the swatch's name.
class SwatchButton : public PressableButton {
    Q_OBJECT
public:
    explicit SwatchButton(const AccentPalette::Swatch& swatch, QWidget* parent = nullptr);

    const AccentPalette::Swatch& swatch() const { return swatch_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animated);
    double ringOpacity() const { return ring_.value(); }

    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& bounds) override;

private:
    AccentPalette::Swatch swatch_;
    bool selected_ = false;
    AnimatedValue ring_{0};
    FocusRing focusRing_;
};

} // namespace quorvel
