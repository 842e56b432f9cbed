#pragma once

#include "notch/PanelState.h"

#include <QColor>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace quorvel {

// One short readout beside the notch. Producers build it from ActivityCatalog, which fixes the
// priority, duration, size and tint of each kind; LiveActivityCenter decides what shows.
struct LiveActivity {
    // What is drawn right of the notch: a level bar (0 to 1), a text, a clock counting down to a
    // moment, or nothing. Equal when the case and the payload are equal.
    class Trailing {
    public:
        enum class Kind { level, text, countdown, none };

        Trailing() = default; // none
        static Trailing level(double value) { return Trailing(value); }
        static Trailing text(const QString& value) { return Trailing(value); }
        static Trailing countdown(const QDateTime& end) { return Trailing(end); }
        static Trailing none() { return Trailing(); }

        Kind kind() const;
        std::optional<double> levelValue() const;
        std::optional<QString> textValue() const;
        std::optional<QDateTime> countdownEnd() const;

        QString toString() const; // "level(0.5)", "text(87%)", "countdown(<ISO date>)", "none"

        bool operator==(const Trailing&) const = default;

    private:
        using Value = std::variant<std::monostate, double, QString, QDateTime>;
        explicit Trailing(Value value) : value_(std::move(value)) {}
        Value value_;
    };

    QUuid id = QUuid::createUuid(); // fresh for every activity created; copies keep it
    QString kind;                   // routing key such as "system.hud"
    QString symbol;                 // system symbol name drawn left of the notch
    QColor tint;                    // colour of the symbol
    std::optional<QString> title;   // a line beside the symbol
    Trailing trailing;
    PanelState::ActivitySize size = PanelState::ActivitySize::regular;
    double duration = 0;            // seconds on show; plus or minus infinity marks a resident activity
    int priority = 0;               // higher wins

    bool isResident() const;
    QString toString() const;

    // Same kind, symbol, title, trailing, size and priority. The id, tint and duration do not count:
    // a re-post that would draw the same thing compares equal.
    bool operator==(const LiveActivity& other) const;
};

// Lets QCOMPARE print activities and trailing values (see PanelState.h).
char* toString(const LiveActivity& activity);
char* toString(const LiveActivity::Trailing& trailing);

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::LiveActivity)
Q_DECLARE_METATYPE(std::optional<quorvel::LiveActivity>)
