#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace quorvel::platform {

// One display as the notch code needs it. Coordinates are logical pixels in the desktop's space with
// the origin at the top left and y growing downwards (Qt's convention, not AppKit's).
struct ScreenInfo {
    QString name;                 // stable identifier of the output ("HDMI-1"), empty when unknown
    QRectF frame;                 // the whole screen
    double safeAreaTopInset = 0;  // height of a camera notch's band; 0 on screens without a notch
    std::optional<QRectF> auxiliaryTopLeftArea;  // menu-bar area left of a notch
    std::optional<QRectF> auxiliaryTopRightArea; // menu-bar area right of a notch
    double devicePixelRatio = 1;

    bool operator==(const ScreenInfo&) const = default;
};

// The screens, the pointer and the main screen. Emits `screensChanged` whenever the screen list, a
// screen's geometry or the primary screen changes (the program debounces it itself).
class Screens : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // In the system's order; may be empty while no screen is connected.
    virtual QList<ScreenInfo> screens() const = 0;
    // The screen with the keyboard focus / primary screen, if any.
    virtual std::optional<ScreenInfo> mainScreen() const = 0;
    virtual QPointF pointerLocation() const = 0;

Q_SIGNALS:
    void screensChanged();
};

} // namespace quorvel::platform
