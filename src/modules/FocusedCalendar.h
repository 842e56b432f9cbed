#pragma once

#include "design/MinuteTimeline.h"
#include "services/UpcomingEvent.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace quorvel {

class AppSettings;
class CalendarModel;

// The calendar module of the one-at-a-time layout: the month and a strip of seven days around today
// on the left; on the right up to three upcoming events, or why there are none. It moves on at every
// minute boundary while on screen, so today and the month stay right across midnight.
class FocusedCalendar : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownEvents = 3;
    static constexpr double cellWidth = 24;
    static constexpr double cellSpacing = 4;
    static constexpr double timeWidth = 52;

    FocusedCalendar(CalendarModel& calendar, AppSettings& settings, QWidget* parent = nullptr);

    // The seven days from three before `now` to three after, each at now's time of day.
    static QList<QDateTime> stripDays(const QDateTime& now);
    static QString monthTitle(const QDateTime& now, const QLocale& locale);
    // What the right column says instead of events; empty when it lists them.
    static QString message(bool isAuthorized, const QList<UpcomingEvent>& upcoming);
    static QString timeText(const UpcomingEvent& event, const QLocale& locale);

    const QDateTime& now() const { return now_; }
    // The events the right column lists.
    QList<UpcomingEvent> shownEventList() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintStrip(QPainter& painter, const QRectF& area) const;
    void paintEvents(QPainter& painter, const QRectF& area) const;

    QPointer<CalendarModel> calendar_;
    AppSettings& settings_;
    QDateTime now_;
    MinuteTimeline timeline_;
};

} // namespace quorvel
