#pragma once

#include "notch/LiveActivity.h"
#include "notch/PanelState.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Every kind of live activity the program posts, with the rank, time on show, width and tint that
// belong to it. Producers choose an entry and supply only what they compute themselves (symbol, title,
// trailing), so two producers of one kind can never disagree on the numbers.
//
//     center.present(ActivityCatalog::make(ActivityCatalog::Entry::driveMounted,
//                                          "externaldrive.fill.badge.plus", name, {}));
class ActivityCatalog {
public:
    enum class Entry {
        volumeReadout,      // "system.hud": a volume or mute change
        brightnessReadout,  // "system.hud": a brightness change
        chargerPlugged,     // "system.power"
        audioOutputChanged, // "system.audioOutput"
        driveMounted,       // "system.volume"
        driveEjected,       // "system.volume", outranks a mount
        countdownFinished,  // "timer.done"
        countdownRunning,   // "timer.running", the resident countdown: build it with makeCountdown
    };

    enum class Tint { white, green, orange };

    struct Row {
        Entry entry;
        QString kind;
        int priority;
        double duration; // seconds; infinity for the resident countdown
        PanelState::ActivitySize size; // the countdown's size while its clock text is short
        Tint tint;
    };

    // The running countdown widens once its clock text ("1:00:00") has this many characters.
    static constexpr int countdownWideClockLength = 6;

    ActivityCatalog() = delete;

    // The table, one row per entry.
    static const QList<Row>& rows();
    static const Row& row(Entry entry);
    static QString kind(Entry entry);
    static QColor color(Tint tint);

    // A fresh activity of the entry's kind, rank, duration, size and tint. For the running countdown
    // use makeCountdown, whose width follows the clock.
    static LiveActivity make(Entry entry, const QString& symbol, const std::optional<QString>& title,
                             const LiveActivity::Trailing& trailing);
    // A fresh resident countdown activity: regular while `clockText` is shorter than
    // countdownWideClockLength, else wide.
    static LiveActivity makeCountdown(const QString& clockText, const QString& symbol,
                                      const LiveActivity::Trailing& trailing);
    static PanelState::ActivitySize countdownSize(const QString& clockText);
};

} // namespace quorvel
