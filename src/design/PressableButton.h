#pragma once

#include "design/HoverLift.h"
#include "design/PressableButtonStyle.h"

#include <QAbstractButton>

#include <optional>

namespace quorvel {

// The base of the program's custom-painted buttons: it carries the shared press effect and,
// optionally, the hover lift of small icon buttons, reads Reduce Motion from the shared accessibility
// preferences, and hands the subclass a painter already faded and scaled for the effects.
class PressableButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PressableButton(QWidget* parent = nullptr,
                             double pressedScale = PressableButtonStyle::defaultPressedScale);

    // Adds the hover lift (icon buttons use a scale of 1.12 and a resting opacity of 0.5 or 0.55).
    void setHoverLift(double scale, double restOpacity);

protected:
    // Draws the label in `bounds` (the widget's rectangle); the effects are already applied.
    virtual void paintLabel(QPainter& painter, const QRectF& bounds) = 0;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The desktop's Reduce Motion setting, which every effect of a button follows.
    bool reduceMotion() const;

private:
    PressableButtonStyle press_;
    std::optional<HoverLift> lift_;
};

} // namespace quorvel
