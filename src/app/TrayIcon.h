#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRect>

#include <memory>

class QSystemTrayIcon;

namespace quorvel {

namespace platform {
class SystemTrayPresence;
}

// The program's icon in the desktop's tray ("rectangle.topthird.inset.filled", tooltip "Quorvel").
// A session often starts the tray after its programs, so without a tray the icon waits until the
// desktop tells that one is there; once shown, Qt itself follows a tray that restarts.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    // `presence` tells whether the desktop has a tray (the installed platform service by default;
    // without one the icon is never shown).
    explicit TrayIcon(QObject* parent = nullptr, platform::SystemTrayPresence* presence = nullptr);
    ~TrayIcon() override;

    // Shows the icon at once when a tray is there, else as soon as one appears.
    void show();
    bool isShown() const;
    // Where the icon sits on the screen, for placing a popup under it; empty while not shown or when
    // the tray does not tell.
    QRect geometry() const;

Q_SIGNALS:
    // The icon has been put into the tray.
    void appeared();
    // The user clicked the icon (any button).
    void activated();

private:
    bool showIfTrayAvailable();

    platform::SystemTrayPresence* presence_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QMetaObject::Connection waiting_;
};

} // namespace quorvel
