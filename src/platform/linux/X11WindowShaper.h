#pragma once

#include "platform/WindowShaper.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>

struct xcb_connection_t;

namespace quorvel::platform::linux_backend {

// Input and bounding shapes through the X SHAPE extension; compositor presence from the owner of the
// _NET_WM_CM_S<screen> selection, followed live through XFixes selection-owner notifications when
// available. Without an X11 connection every call is a no-op and there is no compositor.
class X11WindowShaper final : public WindowShaper, public QAbstractNativeEventFilter {
public:
    // Uses the application's X11 connection, if it has one.
    X11WindowShaper();
    ~X11WindowShaper() override;

    bool hasCompositor() const override { return compositor_; }
    void setInputRegion(QWindow* window, const QRegion& region) override;
    void setVisibleShape(QWindow* window, const QRegion& region) override;
    void preparePanel(QWindow* window) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void applyShape(QWindow* window, uint8_t kind, const QRegion& region, bool resetWhenEmpty);
    bool queryCompositor() const;
    uint32_t internAtom(const char* name) const;
    void watchCompositorSelection();

    xcb_connection_t* connection_ = nullptr;
    uint32_t rootWindow_ = 0;
    uint32_t compositorAtom_ = 0;
    uint8_t xfixesEventBase_ = 0;
    bool watching_ = false;
    bool compositor_ = false;
};

} // namespace quorvel::platform::linux_backend
