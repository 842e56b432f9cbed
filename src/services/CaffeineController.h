#pragma once

#include "platform/PowerAssertions.h"

#include <QDateTime>
#include <QObject>

#include <optional>

namespace quorvel {

// Keeps the display from going to sleep while the user wants it to, by holding one power assertion
// for as long as keep-awake is on. Off at every launch; nothing about it is stored. Releasing the
// controller releases the assertion. Main thread only.
class CaffeineController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(std::optional<QDateTime> until READ until NOTIFY untilChanged)

public:
    // Shown to the user as the reason the display stays on.
    static inline const QString assertionName = QStringLiteral("Quorvel is keeping this computer awake");

    // Asks the installed platform::PowerAssertions.
    explicit CaffeineController(QObject* parent = nullptr);
    ~CaffeineController() override;

    // An assertion is held.
    bool isActive() const { return isActive_; }
    // Keep-awake has no end time, so this stays absent.
    const std::optional<QDateTime>& until() const { return until_; }

    // Off: asks for the assertion (a refusal is logged and leaves keep-awake off); keep-awake is on
    // once the system grants it. On: releases it. While the system has not answered yet: takes the
    // request back, so that a granted assertion is released at once.
    void toggle();
    // Asked for and not answered yet.
    bool isStarting() const { return starting_; }

Q_SIGNALS:
    void isActiveChanged(bool isActive);
    void untilChanged(const std::optional<QDateTime>& until);

private:
    void start();
    void started(quint64 request, const platform::PowerAssertionCreation& created);
    void release();
    void publish(bool active, const std::optional<QDateTime>& endTime);

    bool isActive_ = false;
    std::optional<QDateTime> until_;
    platform::PowerAssertionID assertion_ = 0;
    bool starting_ = false;
    quint64 request_ = 0; // the latest creation asked for; earlier answers are stale
};

} // namespace quorvel
