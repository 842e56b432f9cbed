#pragma once

#include "design/AnimatedValue.h"
#include "foundation/RepeatingTimer.h"
#include "notch/LiveActivity.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace quorvel {

class LiveActivityCenter;

// The readout of the live activity on show, split around the camera housing: its symbol (and title)
// on the left, and on the right a level bar, a text, a countdown clock or nothing. A readout of a new
// kind pops in with an overshoot; one of the same kind updates in place: the symbol is replaced, the
// level slides, the digits roll. Only reads the arbiter.
class ActivityContent : public QObject {
    Q_OBJECT
public:
    static constexpr double levelBarWidth = 62;
    static constexpr double levelBarHeight = 4;
    static constexpr double minimumLevelFill = 3;
    static constexpr double countdownInterval = 0.25;
    static constexpr double poppedScale = 0.4;

    explicit ActivityContent(LiveActivityCenter& center, QObject* parent = nullptr);

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void setDeadZone(double deadZone);
    void setReduceMotion(bool reduceMotion) { reduceMotion_ = reduceMotion; }
    // The readout came on screen (pops in afresh) or left it (its clock stops).
    void setOnScreen(bool onScreen);

    void paint(QPainter& painter, const QRectF& rect) const;
    // What `paint` draws into `rect` lies within this; empty while there is no activity.
    QRectF inkedArea(const QRectF& rect) const { return activity_ ? rect : QRectF(); }

    // The level bar's fill: the level's share of the bar, never thinner than 3 points nor wider than
    // the bar; a level that is not a number shows the thinnest fill.
    static double levelFillWidth(double level);
    // A successor of another kind (or one after nothing) is a new readout and pops in again.
    static bool isNewIdentity(const std::optional<LiveActivity>& previous, const std::optional<LiveActivity>& next);
    // The text drawn on the right, for the text and countdown cases.
    static std::optional<QString> trailingText(const LiveActivity::Trailing& trailing, const QDateTime& now);

    const std::optional<LiveActivity>& activity() const { return activity_; }
    // The pop-in: 0 just arrived, 1 settled.
    double arrival() const { return arrived_.value(); }
    double levelFill() const { return levelFill_.value(); }
    std::optional<QString> text() const { return text_; }
    bool isTicking() const { return tick_.isRunning(); }

private:
    void showingChanged();
    void popIn();
    void updateTrailing(bool animate);
    void updateClock();
    void changed() const;
    void paintLeading(QPainter& painter, const QRectF& box) const;
    void paintTrailing(QPainter& painter, const QRectF& box) const;
    void paintRollingText(QPainter& painter, const QRectF& box) const;

    QPointer<LiveActivityCenter> center_;
    std::optional<LiveActivity> activity_;
    double deadZone_ = 0;
    bool reduceMotion_ = false;
    bool onScreen_ = false;

    AnimatedValue arrived_;
    AnimatedValue levelFill_;
    AnimatedValue symbolSwap_;
    QString previousSymbol_;
    std::optional<QString> text_;
    std::optional<QString> previousText_;
    bool textCountsDown_ = false;
    AnimatedValue textRoll_;
    RepeatingTimer tick_;
    std::function<void()> onChange_;
};

} // namespace quorvel
