/*
 * Remembers whether the keyboard brought the focus, so a control shows its ring after Tab but not
 * after a mouse click.
 */
#include "settings/FocusRing.h"

#include <QWidget>

namespace quorvel {

void FocusRing::focusIn(Qt::FocusReason reason)
{
    switch (reason) {
    // Coming back from another window or a popup keeps the earlier answer.
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        fromKeyboard_ = true;
        return;
    default:
        fromKeyboard_ = false;
    }
}

bool FocusRing::shows(const QWidget& control) const
{
    return fromKeyboard_ && control.hasFocus();
}

} // namespace quorvel
