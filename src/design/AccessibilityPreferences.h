#pragma once

#include <QObject>
#include <QPointer>

namespace quorvel {

namespace platform {
class AccessibilityDisplayOptions;
}

// The desktop's Reduce Motion and Reduce Transparency settings, followed live.
class AccessibilityPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)

public:
    // The process-wide model on the installed platform options, created on first use and released
    // before the backends go.
    static AccessibilityPreferences& shared();

    // A model on `options`; once `options` is gone the last values stay.
    explicit AccessibilityPreferences(platform::AccessibilityDisplayOptions& options, QObject* parent = nullptr);

    bool reduceMotion() const { return reduceMotion_; }
    bool reduceTransparency() const { return reduceTransparency_; }

Q_SIGNALS:
    void reduceMotionChanged(bool reduceMotion);
    void reduceTransparencyChanged(bool reduceTransparency);

private:
    void readOptions();

    QPointer<platform::AccessibilityDisplayOptions> options_;
    bool reduceMotion_ = false;
    bool reduceTransparency_ = false;
};

} // namespace quorvel
