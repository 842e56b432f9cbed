#pragma once

#include "platform/WindowShaper.h"

#include <QHash>

namespace quorvel::test {

// Records the last regions set per window; the compositor can be switched on and off, and the panel's
// hosting set (XWayland's, say) before a panel is built.
class SimulatedWindowShaper final : public platform::WindowShaper {
public:
    bool hasCompositor() const override { return compositor; }
    void setInputRegion(QWindow* window, const QRegion& region) override { inputRegions[window] = region; }
    void setVisibleShape(QWindow* window, const QRegion& region) override { visibleShapes[window] = region; }
    void preparePanel(QWindow* window) override { preparedPanels.append(window); }
    PanelHosting panelHosting() const override { return hosting; }

    void setCompositor(bool on)
    {
        compositor = on;
        Q_EMIT compositorChanged(on);
    }

    bool compositor = true;
    PanelHosting hosting;
    QHash<QWindow*, QRegion> inputRegions;
    QHash<QWindow*, QRegion> visibleShapes;
    QList<QWindow*> preparedPanels;
};

} // namespace quorvel::test
