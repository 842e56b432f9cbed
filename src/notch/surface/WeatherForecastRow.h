#pragma once

#include "services/WeatherSnapshot.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel {

class SymbolButton;
class WeatherProvider;

// The header's forecast line: the current symbol and summary, the coming hours (hour, symbol and
// temperature each), and a close button. Without a snapshot only the close button is left.
class WeatherForecastRow : public QWidget {
    Q_OBJECT
public:
    WeatherForecastRow(WeatherProvider& weather, std::function<void()> onClose, QWidget* parent = nullptr);

    // An hour's label: the hour alone, with the AM/PM marker where the locale's clock uses one.
    static QString hourText(const QDateTime& date, const QLocale& locale = QLocale());

    SymbolButton* closeButton() const { return close_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCloseButton();
    void paintConditions(QPainter& painter, const WeatherSnapshot& snapshot, double left) const;
    void paintHours(QPainter& painter, const WeatherSnapshot& snapshot, double left) const;
    double conditionsWidth(const WeatherSnapshot& snapshot) const;
    double hoursWidth(const WeatherSnapshot& snapshot) const;
    double cellWidth(const WeatherSnapshot::Hour& hour) const;

    QPointer<WeatherProvider> weather_;
    SymbolButton* close_;
};

} // namespace quorvel
