#pragma once

#include "foundation/RepeatingTimer.h"
#include "services/UpcomingEvent.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

namespace quorvel {

// The next calendar events: the first three that overlap the coming 24 hours, across all calendars,
// and whether full access to events was granted. Refreshed when the store reports a change and every
// 300 seconds; events are fetched off the main thread. Published values change on the main thread.
class CalendarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<quorvel::UpcomingEvent> upcoming READ upcoming NOTIFY upcomingChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY isAuthorizedChanged)

public:
    static constexpr double refreshIntervalSeconds = 300.0;
    static constexpr double lookAheadSeconds = 86'400.0;
    static constexpr int maximumEvents = 3;

    // Reads the installed platform::CalendarStore.
    explicit CalendarModel(QObject* parent = nullptr);
    ~CalendarModel() override;

    // At most three events, earliest start first.
    const QList<UpcomingEvent>& upcoming() const { return upcoming_; }
    // The last access request was granted.
    bool isAuthorized() const { return isAuthorized_; }
    bool isRunning() const { return isRunning_; }

    // Asks for full access; once granted, follows the store and the 300 s timer. Nothing when running.
    void start();
    // Stops following and empties the list; `isAuthorized` keeps its value.
    void stop();
    // Asks for access again while running without it (the permission changed elsewhere).
    void reauthorize();
    // Fetches the events of the next 24 hours in the background and publishes the first three.
    void refresh();

Q_SIGNALS:
    void upcomingChanged(const QList<quorvel::UpcomingEvent>& upcoming);
    void isAuthorizedChanged(bool isAuthorized);

private:
    void requestAccess();
    void accessAnswered(bool granted);
    void beginObserving();
    void setUpcoming(const QList<UpcomingEvent>& events);
    void setIsAuthorized(bool authorized);

    QList<UpcomingEvent> upcoming_;
    bool isAuthorized_ = false;
    QMetaObject::Connection changeObserver_;
    RepeatingTimer timer_;
    bool isRunning_ = false;
};

} // namespace quorvel
