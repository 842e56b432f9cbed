#pragma once

#include "design/AnimatedValue.h"
#include "design/MinuteTimeline.h"
#include "services/UpcomingEvent.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QWidget>

namespace quorvel {

class CalendarModel;

// The calendar column: the month and seven days with today in the middle and highlighted in the
// accent colour, and under them a line about the next event. Moves on at each minute boundary, so
// today shifts at midnight without a timer of its own.
class CalendarWeekStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr double cellWidth = 21;
    static constexpr double cellSpacing = 3;

    explicit CalendarWeekStrip(CalendarModel& calendar, QWidget* parent = nullptr);

    // The seven days around `now`, three before and three after, each at now's time of day.
    static QList<QDateTime> days(const QDateTime& now);
    static QString subtitle(bool isAuthorized, const QList<UpcomingEvent>& upcoming, const QLocale& locale = QLocale());

    // The time the strip last drew for (the minute time line's date).
    const QDateTime& now() const { return now_; }
    bool isTicking() const { return minutes_.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double daysRowWidth() const;
    double daysRowHeight() const;
    double monthWidth() const;

    QPointer<CalendarModel> calendar_;
    QDateTime now_;
    MinuteTimeline minutes_;
    AnimatedValue subtitleFade_;
};

} // namespace quorvel
