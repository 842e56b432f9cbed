#pragma once

#include "settings/FocusRing.h"
#include "design/PressableButton.h"
#include "settings/ButtonStyle.h"

namespace quorvel {

class AppSettings;
class GlassTransition;

// A small text button in one of the ButtonLook forms, with the shared press effect. Space and
// Return press it when it has the keyboard focus; its text is its accessible name.
class GlassButton : public PressableButton {
    Q_OBJECT
public:
    GlassButton(const QString& text, ButtonLook look, QWidget* parent = nullptr);

    ButtonLook look() const { return look_; }
    void setLook(ButtonLook look);
    // Keeps the look in step with the glass preference through `style` (glassButtonStyle or
    // glassProminentButtonStyle), cross-fading the two while the surfaces change their look.
    void followGlass(AppSettings& settings, ButtonLook (*style)(bool));

    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintSurface(QPainter& painter, const QRectF& body, ButtonLook look) const;

    ButtonLook look_;
    GlassTransition* glass_ = nullptr;
    ButtonLook (*style_)(bool) = nullptr;
    FocusRing focusRing_;
};

} // namespace quorvel
