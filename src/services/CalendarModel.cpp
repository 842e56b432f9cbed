/*
 * Publishes a short, sorted list of calendar events. Start asks for access; the answer comes back
 * over the main queue, and a grant while running connects to store changes, starts the timer and
 * runs a first refresh. A refresh queries and sorts in the background and hands the result to
 * setUpcoming, which signals only when the list differs. Stop ends the observation and empties the
 * list but keeps the authorisation flag.
 */
#include "services/CalendarModel.h"

#include "foundation/Background.h"
#include "foundation/MainQueue.h"
#include "foundation/Scheduler.h"
#include "platform/Platform.h"

#include <QPointer>

#include <algorithm>

namespace quorvel {

namespace {

platform::CalendarStore& store()
{
    return platform::get<platform::CalendarStore>();
}

// Earliest first; events that start together keep the store's order.
QList<UpcomingEvent> firstUpcoming(QList<platform::CalendarEvent> events)
{
    std::stable_sort(events.begin(), events.end(), [](const platform::CalendarEvent& a, const platform::CalendarEvent& b) {
        return a.startDate < b.startDate;
    });
    QList<UpcomingEvent> upcoming;
    // The cut comes after the sort, so the earliest events survive it; the smaller bound covers a
    // list shorter than the maximum.
    for (qsizetype i = 0; i < std::min<qsizetype>(events.size(), CalendarModel::maximumEvents); ++i)
        upcoming.append(UpcomingEvent::from(events[i]));
    return upcoming;
}

} // namespace

CalendarModel::CalendarModel(QObject* parent) : QObject(parent) {}

CalendarModel::~CalendarModel()
{
    disconnect(changeObserver_);
}

void CalendarModel::start()
{
    if (isRunning_)
        return;
    isRunning_ = true;
    requestAccess();
}

void CalendarModel::stop()
{
    isRunning_ = false;
    disconnect(changeObserver_);
    timer_.stop();
    setUpcoming({});
}

void CalendarModel::reauthorize()
{
    // A stopped model needs no request here, because its next start asks anyway.
    if (isRunning_ && !isAuthorized_)
        requestAccess();
}

void CalendarModel::requestAccess()
{
    QPointer<CalendarModel> model(this);
    store().requestFullAccessToEvents([model](bool granted, const std::optional<QString>&) {
        mainQueue::async(model.data(), [model, granted] {
            if (model)
                model->accessAnswered(granted);
        });
    });
}

void CalendarModel::accessAnswered(bool granted)
{
    setIsAuthorized(granted);
    // The answer may arrive after a stop; the flag is then recorded, but nothing is observed.
    if (granted && isRunning_) {
        beginObserving();
        refresh();
    }
}

void CalendarModel::beginObserving()
{
    // A second grant while running (a reauthorisation) must not double the observer or the timer.
    disconnect(changeObserver_);
    changeObserver_ = connect(&store(), &platform::CalendarStore::storeChanged, this, [this] { refresh(); });
    timer_ = RepeatingTimer::every(refreshIntervalSeconds, this, [this] { refresh(); });
}

void CalendarModel::refresh()
{
    const QDateTime now = Scheduler::current().now();
    // The window starts at the scheduler's time on each refresh, so it moves with the clock; a
    // look-ahead of 3600 seconds would become 3600000 milliseconds.
    const platform::EventPredicate predicate{now, now.addMSecs(qint64(lookAheadSeconds * 1000))};
    // Looked up here and captured, so the background work touches no member of the model.
    platform::CalendarStore* source = &store();
    background::run(
        QString(), this, [source, predicate] { return firstUpcoming(source->events(predicate)); },
        [this](QList<UpcomingEvent> events) { setUpcoming(events); });
}

void CalendarModel::setUpcoming(const QList<UpcomingEvent>& events)
{
    if (upcoming_ == events)
        return;
    upcoming_ = events;
    Q_EMIT upcomingChanged(upcoming_);
}

void CalendarModel::setIsAuthorized(bool authorized)
{
    if (isAuthorized_ == authorized)
        return;
    isAuthorized_ = authorized;
    Q_EMIT isAuthorizedChanged(isAuthorized_);
}

} // namespace quorvel
