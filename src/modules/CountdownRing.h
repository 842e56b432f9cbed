#pragma once

#include "design/AnimatedValue.h"
#include "design/NumericText.h"

#include <QColor>
#include <QWidget>

namespace quorvel {

// The running countdown's ring: a faint track, the progress arc from the top clockwise, and the time
// left in the middle, its digits rolling down as each second goes. In the last ten seconds the arc
// turns orange and the ring swells once a second.
class CountdownRing : public QWidget {
    Q_OBJECT
public:
    static constexpr double urgentSeconds = 10;
    static constexpr double pulseScale = 1.045;
    static constexpr double pausedOpacity = 0.75;

    CountdownRing(double size, const QColor& accent, QWidget* parent = nullptr);

    void setState(double progress, double remaining, bool paused);
    double progress() const { return progress_; }
    double remaining() const { return remaining_; }
    bool isPaused() const { return paused_; }
    double ringSize() const { return size_; }
    double currentPulse() const { return pulse_.value(); }
    const NumericText& clockText() const { return clock_; }

    static double lineWidth(double size);
    // The arc stays hidden until it is longer than its own round caps.
    static bool showsArc(double progress, double size);
    static QColor arcColor(double remaining, bool paused, const QColor& accent);
    static double pulseFactor(double remaining, bool paused, bool reduceMotion);
    static double clockFontSize(double size) { return size * 0.26; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    QColor accent_;
    double progress_ = 0;
    double remaining_ = 0;
    bool paused_ = false;
    bool hasState_ = false;
    AnimatedValue shownProgress_;
    AnimatedValue pulse_;
    NumericText clock_;
};

} // namespace quorvel
