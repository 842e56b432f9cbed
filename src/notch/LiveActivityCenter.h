#pragma once

#include "foundation/DelayedTask.h"
#include "notch/LiveActivity.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorvel {

// Decides which live activity has the strip beside the notch. It keeps one transient activity
// (`current`, cleared when its time is up) and one persistent one (`resident`, the running countdown),
// and shows the transient one over the persistent one. A rejected activity is dropped, never queued.
// Main thread only.
class LiveActivityCenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<quorvel::LiveActivity> current READ current NOTIFY currentChanged)
    Q_PROPERTY(std::optional<quorvel::LiveActivity> resident READ resident WRITE setResident NOTIFY residentChanged)

public:
    explicit LiveActivityCenter(QObject* parent = nullptr);

    const std::optional<LiveActivity>& current() const { return current_; }
    const std::optional<LiveActivity>& resident() const { return resident_; }
    // `current` if present, else `resident`.
    std::optional<LiveActivity> showing() const;

    // A resident activity (infinite duration) replaces `resident` and nothing else. A transient one
    // becomes current, restarting the clock with its own duration, unless the current activity is of
    // another kind and outranks it; then it is dropped.
    void present(const LiveActivity& activity);
    // Clears `current` when its kind is `kind`, or whatever it is when no kind is given.
    void dismiss(const std::optional<QString>& kind = std::nullopt);
    // Clears `resident` when its kind is `kind`.
    void clearResident(const QString& kind);
    // Writes `resident` directly (the countdown does so whenever it starts, pauses, resumes or grows).
    void setResident(const std::optional<LiveActivity>& activity);

Q_SIGNALS:
    void currentChanged(const std::optional<quorvel::LiveActivity>& current);
    void residentChanged(const std::optional<quorvel::LiveActivity>& resident);

private:
    void setCurrent(const std::optional<LiveActivity>& activity);
    void expire(const QUuid& id);

    std::optional<LiveActivity> current_;
    std::optional<LiveActivity> resident_;
    DelayedTask expiry_;
};

} // namespace quorvel
