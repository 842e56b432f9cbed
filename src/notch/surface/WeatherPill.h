#pragma once

#include "design/AnimatedValue.h"
#include "design/NumericText.h"
#include "design/PressableButton.h"
#include "services/WeatherSnapshot.h"

#include <QPointer>

#include <functional>

namespace quorvel {

class WeatherProvider;

// The clock row's weather: the current symbol and temperature on a capsule that opens the hourly
// forecast. Absent (and taking no room) until there is weather; disabled while the snapshot holds no
// hours, as there is nothing to open.
class WeatherPill : public PressableButton {
    Q_OBJECT
public:
    WeatherPill(WeatherProvider& weather, std::function<void()> onOpenForecast, QWidget* parent = nullptr);

    static QString helpText(const WeatherSnapshot& snapshot);
    // The capsule's white: brighter while hovered, but only when there is a forecast to open.
    static double backgroundOpacity(bool hovering, bool hasForecast);

    QSize sizeHint() const override;
    // Where the pill stands between absent (0) and fully there (1).
    double presence() const { return presence_.value(); }

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void snapshotChanged();
    void setHovering(bool hovering);
    bool hasForecast() const;

    QPointer<WeatherProvider> weather_;
    std::optional<WeatherSnapshot> shown_;
    bool hovering_ = false;
    AnimatedValue highlight_;
    AnimatedValue presence_;
    NumericText temperature_;
};

} // namespace quorvel
