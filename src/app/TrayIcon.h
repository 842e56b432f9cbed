#pragma once

#include "foundation/RepeatingTimer.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace quorvel {

// The program's icon in the desktop's tray ("rectangle.topthird.inset.filled", tooltip "Quorvel").
// A session often starts the tray after its programs, so without a tray the icon waits and looks
// again every few seconds until one is there; once shown, Qt itself follows a tray that restarts.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    using Availability = std::function<bool()>;

    // `trayAvailable` tells whether the desktop has a tray now (the system's answer by default).
    explicit TrayIcon(QObject* parent = nullptr, Availability trayAvailable = {});
    ~TrayIcon() override;

    // Shows the icon at once when a tray is there, else as soon as one appears.
    void show();
    bool isShown() const;
    // Where the icon sits on the screen, for placing a popup under it; empty while not shown or when
    // the tray does not tell.
    QRect geometry() const;

    // How often a missing tray is looked for again, in seconds.
    static constexpr double trayCheckInterval = 5.0;

Q_SIGNALS:
    // The icon has been put into the tray.
    void appeared();
    // The user clicked the icon (any button).
    void activated();

private:
    bool showIfTrayAvailable();

    Availability trayAvailable_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    RepeatingTimer trayCheck_;
};

} // namespace quorvel
