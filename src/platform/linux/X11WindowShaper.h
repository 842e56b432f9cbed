#pragma once

#include "platform/WindowShaper.h"

#include "platform/linux/DisplaySession.h"
#include "platform/linux/X11SelectionOwnerWatch.h"
#include "platform/linux/X11ShapeExposures.h"

#include <QAbstractNativeEventFilter>

#include <memory>
#include <optional>

#include <cstdint>

struct xcb_connection_t;

namespace quorvel::platform::linux_backend {

// Input and bounding shapes through the X SHAPE extension; compositor presence from the owner of the
// _NET_WM_CM_S<screen> selection, followed live through XFixes selection-owner notifications when
// available. Without an X11 connection every call is a no-op and there is no compositor.
// Under XWayland the shapes stay inside the X server (the compositor neither passes clicks through the
// input shape nor tells of the pointer outside X windows), so the panel is an unmanaged window, cut
// to what takes clicks, that trusts its leave events.
// Without a compositor the server asks for a grown shape's whole extent to be drawn again; that notice
// is taken here and only what the shape uncovered is handed on (`shapeUncovered`).
class X11WindowShaper final : public WindowShaper, public QAbstractNativeEventFilter {
public:
    // Uses the application's X11 connection, if it has one, in the session this process runs in.
    X11WindowShaper();
    explicit X11WindowShaper(const DisplaySession& session);
    ~X11WindowShaper() override;

    bool hasCompositor() const override { return compositor_ && compositor_->isOwned(); }
    void setInputRegion(QWindow* window, const QRegion& region) override;
    void setVisibleShape(QWindow* window, const QRegion& region) override;
    void preparePanel(QWindow* window) override;
    PanelHosting panelHosting() const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct PanelAtoms {
        uint32_t state, above, sticky, skipTaskbar, skipPager, desktop, windowType, type;
    };

    void applyShape(QWindow* window, uint8_t kind, const QRegion& region, bool resetWhenEmpty);
    const PanelAtoms& panelAtoms();
    void flushSoon();

    DisplaySession session_;
    xcb_connection_t* connection_ = nullptr;
    uint32_t rootWindow_ = 0;
    std::unique_ptr<X11SelectionOwnerWatch> compositor_;
    std::optional<PanelAtoms> panelAtoms_;
    X11ShapeExposures exposures_;
    bool flushPending_ = false;
};

} // namespace quorvel::platform::linux_backend
