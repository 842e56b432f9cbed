#pragma once

#include <Qt>

class QWidget;

namespace quorvel {

// Whether a control draws its focus ring: only while it has the focus and got it from the keyboard
// (Tab, Shift+Tab, a shortcut), as desktop controls do; a click or the window's first activation
// gives focus without a ring. A window that is activated again brings back the ring it had.
class FocusRing {
public:
    // Call from the control's focusInEvent.
    void focusIn(Qt::FocusReason reason);
    bool shows(const QWidget& control) const;

private:
    bool fromKeyboard_ = false;
};

} // namespace quorvel
