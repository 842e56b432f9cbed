#pragma once

#include <QObject>

namespace quorvel::platform {

// Whether the desktop runs a tray for status icons. Followed as it changes, so nothing has to look
// again and again while a session has not started its tray yet.
class SystemTrayPresence : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The last known answer: no call to the desktop.
    virtual bool isAvailable() const = 0;

Q_SIGNALS:
    void availabilityChanged(bool available);
};

} // namespace quorvel::platform
