#pragma once

#include <QObject>
#include <QRegion>

class QWindow;

namespace quorvel::platform {

// Shapes and places a top-level window beyond what Qt offers: the input region (where clicks land; elsewhere they
// fall through to the windows below) and, where no compositor blends translucent windows, the visible
// bounding shape. Regions are in the window's logical coordinates.
class WindowShaper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether translucent pixels are blended with what lies below (a compositing manager runs).
    virtual bool hasCompositor() const = 0;
    virtual void setInputRegion(QWindow* window, const QRegion& region) = 0;
    // An empty region removes the visible shape (the whole window is drawn).
    virtual void setVisibleShape(QWindow* window, const QRegion& region) = 0;
    // Before the window is first shown (after the native window exists): a dock, on every desktop,
    // above normal windows and panels, outside the taskbar and the pager.
    virtual void preparePanel(QWindow* window) = 0;

    // How the panel's window has to be hosted in this session.
    struct PanelHosting {
        // Placed by the program itself, outside the window manager's care (set before the native
        // window is created).
        bool bypassWindowManager = false;
        // The input region does not reach the pointer: a click anywhere in the window lands on it, so
        // the window must be no larger than what takes clicks and what is drawn.
        bool windowFollowsClickArea = false;
        // Crossing events are true and the pointer's position outside the window is not known: a
        // leave means the pointer is gone, whatever the last known position says.
        bool trustLeaveEvents = false;
        bool operator==(const PanelHosting&) const = default;
    };
    virtual PanelHosting panelHosting() const { return {}; }

Q_SIGNALS:
    void compositorChanged(bool hasCompositor);
    // A visible shape set here uncovered `region` of the window (logical coordinates), and the system
    // will not ask for it to be drawn: the window's owner puts its current pixels there.
    void shapeUncovered(QWindow* window, const QRegion& region);
};

} // namespace quorvel::platform
