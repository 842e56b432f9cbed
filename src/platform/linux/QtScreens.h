#pragma once

#include "platform/Screens.h"

class QScreen;

namespace quorvel::platform::linux_backend {

// Screens from QGuiApplication, the pointer from QCursor. Linux reports no camera notch, so every
// screen has a top inset of 0 and no auxiliary areas.
class QtScreens final : public Screens {
    Q_OBJECT
public:
    QtScreens();

    QList<ScreenInfo> screens() const override;
    std::optional<ScreenInfo> mainScreen() const override;
    QPointF pointerLocation() const override;

    static ScreenInfo describe(const QScreen& screen);

private:
    void follow(QScreen* screen);
};

} // namespace quorvel::platform::linux_backend
