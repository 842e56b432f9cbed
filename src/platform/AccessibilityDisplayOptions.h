#pragma once

#include <QObject>

namespace quorvel::platform {

// The desktop's accessibility display options. Emits `changed` whenever either option may have
// changed; readers read both again.
class AccessibilityDisplayOptions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool reduceMotion() const = 0;
    virtual bool reduceTransparency() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace quorvel::platform
