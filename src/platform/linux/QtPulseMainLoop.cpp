/*
 * Gives libpulse a main loop made of Qt socket notifiers and the program's scheduler. libpulse
 * calls the static functions through the table in `api_`, whose userdata leads back to the loop
 * object. Each `*New` allocates an event and records it in the loop's set for its kind; the
 * matching `*Free` undoes both, stopping the source and running the destroy callback on the way. A
 * callback may free or rearm its own event, and the order of steps in the handlers rests on that.
 */
#include "platform/linux/QtPulseMainLoop.h"

#include "foundation/Cancellable.h"
#include "foundation/Scheduler.h"

#include <QSocketNotifier>

#include <pulse/rtclock.h>
#include <pulse/timeval.h>

#include <memory>

using quorvel::platform::linux_backend::QtPulseMainLoop;

// libpulse only declares the event types and leaves their contents to the main loop, so they are
// defined here, in the global namespace. A notifier watches one direction, hence two for a
// descriptor.
struct pa_io_event {
    QtPulseMainLoop* loop;
    pa_mainloop_api* api;
    int fd;
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
    pa_io_event_cb_t callback;
    void* userdata;
    pa_io_event_destroy_cb_t destroy = nullptr;
};

struct pa_time_event {
    pa_mainloop_api* api;
    std::shared_ptr<quorvel::Cancellable> task;
    pa_time_event_cb_t callback;
    void* userdata;
    pa_time_event_destroy_cb_t destroy = nullptr;
};

struct pa_defer_event {
    QtPulseMainLoop* loop;
    pa_mainloop_api* api;
    bool enabled = true;
    std::shared_ptr<quorvel::Cancellable> task;
    pa_defer_event_cb_t callback;
    void* userdata;
    pa_defer_event_destroy_cb_t destroy = nullptr;
};

namespace quorvel::platform::linux_backend {

namespace {

// With no flags set both notifiers fall silent, but the event stays alive for a later `ioEnable`.
void enableNotifiers(pa_io_event* event, pa_io_event_flags_t flags)
{
    // Hang-ups and errors show as readability on Linux, so the read notifier covers them.
    event->read->setEnabled(flags & (PA_IO_EVENT_INPUT | PA_IO_EVENT_HANGUP | PA_IO_EVENT_ERROR));
    event->write->setEnabled(flags & PA_IO_EVENT_OUTPUT);
}

// How libpulse marks a deadline on its monotonic clock rather than the wall clock (its pa_timeval_rtstore).
constexpr long kMonotonicDeadline = 1L << 30;

// libpulse states its deadlines on its own clocks; only the distance from now matters to the scheduler.
double secondsUntil(const struct timeval* when)
{
    // The flag bit must go before any arithmetic: a `tv_usec` of 2^30 + 250000 means 250000
    // microseconds on the monotonic clock.
    struct timeval deadline = *when;
    const bool monotonic = deadline.tv_usec & kMonotonicDeadline;
    deadline.tv_usec &= ~kMonotonicDeadline;
    struct timeval now;
    if (monotonic)
        pa_timeval_store(&now, pa_rtclock_now());
    else
        pa_gettimeofday(&now);
    // `pa_timeval_diff` gives a distance without a sign, so a deadline already past has to be
    // caught first and becomes 0. A deadline of 12.0 s at 10.5 s leaves 1500000 microseconds,
    // returned as 1.5.
    const pa_usec_t remaining = pa_timeval_cmp(&deadline, &now) > 0 ? pa_timeval_diff(&deadline, &now) : 0;
    return double(remaining) / PA_USEC_PER_SEC;
}

void cancel(std::shared_ptr<Cancellable>& task)
{
    if (task)
        task->cancel();
    task.reset();
}

} // namespace

// The table is filled by position, so the order must match the fields of `pa_mainloop_api`. `this`
// goes in as the userdata that `of()` reads back.
QtPulseMainLoop::QtPulseMainLoop()
    : api_{this,     ioNew,   ioEnable,    ioFree,     ioSetDestroy,    timeNew, timeRestart,
           timeFree, timeSetDestroy, deferNew, deferEnable, deferFree, deferSetDestroy, quit}
{
}

QtPulseMainLoop::~QtPulseMainLoop()
{
    // Every free takes its event out of the set, and a destroy callback may free others too, so
    // the loops ask for `begin()` afresh instead of keeping an iterator.
    while (!ioEvents_.empty())
        ioFree(*ioEvents_.begin());
    while (!timeEvents_.empty())
        timeFree(*timeEvents_.begin());
    while (!deferEvents_.empty())
        deferFree(*deferEvents_.begin());
}

pa_io_event* QtPulseMainLoop::ioNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events, pa_io_event_cb_t callback, void* userdata)
{
    auto* event = new pa_io_event{&of(api), api, fd, std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read),
                                  std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write), callback, userdata};
    // The event may be freed by its own callback: nothing touches it once the callback returns.
    QObject::connect(event->read.get(), &QSocketNotifier::activated, [event] {
        event->callback(event->api, event, event->fd, PA_IO_EVENT_INPUT, event->userdata);
    });
    QObject::connect(event->write.get(), &QSocketNotifier::activated, [event] {
        event->callback(event->api, event, event->fd, PA_IO_EVENT_OUTPUT, event->userdata);
    });
    enableNotifiers(event, events);
    of(api).ioEvents_.insert(event);
    return event;
}

void QtPulseMainLoop::ioEnable(pa_io_event* event, pa_io_event_flags_t events)
{
    enableNotifiers(event, events);
}

void QtPulseMainLoop::ioFree(pa_io_event* event)
{
    event->loop->ioEvents_.erase(event);
    if (event->destroy)
        event->destroy(event->api, event, event->userdata);
    // Freed from inside its own signal, a notifier must outlive the emission.
    event->read->setEnabled(false);
    event->write->setEnabled(false);
    // `release()` keeps `delete event` from destroying the notifiers on the spot.
    event->read.release()->deleteLater();
    event->write.release()->deleteLater();
    delete event;
}

void QtPulseMainLoop::ioSetDestroy(pa_io_event* event, pa_io_event_destroy_cb_t callback)
{
    event->destroy = callback;
}

pa_time_event* QtPulseMainLoop::timeNew(pa_mainloop_api* api, const struct timeval* when, pa_time_event_cb_t callback, void* userdata)
{
    auto* event = new pa_time_event{api, nullptr, callback, userdata};
    of(api).timeEvents_.insert(event);
    timeRestart(event, when);
    return event;
}

void QtPulseMainLoop::timeRestart(pa_time_event* event, const struct timeval* when)
{
    // The old deadline goes first, so an event has at most one pending; a null `when` then leaves
    // it disarmed but alive.
    cancel(event->task);
    if (!when)
        return;
    // The task carries its own copy, flag bit included, since the caller's struct need not outlive
    // this call.
    const struct timeval deadline = *when;
    event->task = Scheduler::current().schedule(secondsUntil(when), [event, deadline] {
        // Cleared before the callback, which may restart or free the event: clearing afterwards
        // would lose the new task or touch freed memory.
        event->task.reset();
        event->callback(event->api, event, &deadline, event->userdata);
    });
}

void QtPulseMainLoop::timeFree(pa_time_event* event)
{
    of(event->api).timeEvents_.erase(event);
    cancel(event->task);
    if (event->destroy)
        event->destroy(event->api, event, event->userdata);
    delete event;
}

void QtPulseMainLoop::timeSetDestroy(pa_time_event* event, pa_time_event_destroy_cb_t callback)
{
    event->destroy = callback;
}

pa_defer_event* QtPulseMainLoop::deferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback, void* userdata)
{
    auto* event = new pa_defer_event{&of(api), api, true, nullptr, callback, userdata};
    of(api).deferEvents_.insert(event);
    of(api).postDeferred(event);
    return event;
}

// An enabled deferred event runs once per turn of the main queue until it is disabled or freed.
void QtPulseMainLoop::postDeferred(pa_defer_event* event)
{
    // At most one run is pending. When a callback enables its own event again, that call posts the
    // next run and the post after the callback does nothing.
    if (event->task)
        return;
    event->task = Scheduler::current().schedule(0, [this, event] {
        event->task.reset();
        if (!event->enabled)
            return;
        event->callback(event->api, event, event->userdata);
        // The set is asked first, because the callback may have freed the event and then `enabled`
        // must not be read.
        if (deferEvents_.count(event) && event->enabled)
            postDeferred(event);
    });
}

void QtPulseMainLoop::deferEnable(pa_defer_event* event, int enable)
{
    event->enabled = enable != 0;
    if (event->enabled)
        event->loop->postDeferred(event);
    else
        cancel(event->task);
}

void QtPulseMainLoop::deferFree(pa_defer_event* event)
{
    event->loop->deferEvents_.erase(event);
    cancel(event->task);
    if (event->destroy)
        event->destroy(event->api, event, event->userdata);
    delete event;
}

void QtPulseMainLoop::deferSetDestroy(pa_defer_event* event, pa_defer_event_destroy_cb_t callback)
{
    event->destroy = callback;
}

// Nothing runs this loop but the program's own event loop, which libpulse has no business ending.
void QtPulseMainLoop::quit(pa_mainloop_api*, int) {}

} // namespace quorvel::platform::linux_backend
