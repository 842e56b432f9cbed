#pragma once

#include <pulse/mainloop-api.h>

#include <set>

namespace quorvel::platform::linux_backend {

// libpulse's main-loop interface served on the program's own main thread: descriptors through socket
// notifiers, time and deferred events through the scheduler. Every libpulse callback therefore runs on
// the main thread, in a turn of its own, and no thread or lock is needed around the context.
// Destroy the contexts that use it first; events still alive then are freed without their callbacks.
class QtPulseMainLoop {
public:
    QtPulseMainLoop();
    ~QtPulseMainLoop();
    QtPulseMainLoop(const QtPulseMainLoop&) = delete;
    QtPulseMainLoop& operator=(const QtPulseMainLoop&) = delete;

    pa_mainloop_api* api() { return &api_; }

private:
    static pa_io_event* ioNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events, pa_io_event_cb_t callback, void* userdata);
    static void ioEnable(pa_io_event* event, pa_io_event_flags_t events);
    static void ioFree(pa_io_event* event);
    static void ioSetDestroy(pa_io_event* event, pa_io_event_destroy_cb_t callback);
    static pa_time_event* timeNew(pa_mainloop_api* api, const struct timeval* when, pa_time_event_cb_t callback, void* userdata);
    static void timeRestart(pa_time_event* event, const struct timeval* when);
    static void timeFree(pa_time_event* event);
    static void timeSetDestroy(pa_time_event* event, pa_time_event_destroy_cb_t callback);
    static pa_defer_event* deferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback, void* userdata);
    static void deferEnable(pa_defer_event* event, int enable);
    static void deferFree(pa_defer_event* event);
    static void deferSetDestroy(pa_defer_event* event, pa_defer_event_destroy_cb_t callback);
    static void quit(pa_mainloop_api* api, int result);

    static QtPulseMainLoop& of(pa_mainloop_api* api) { return *static_cast<QtPulseMainLoop*>(api->userdata); }
    void postDeferred(pa_defer_event* event);

    pa_mainloop_api api_;
    std::set<pa_io_event*> ioEvents_;
    std::set<pa_time_event*> timeEvents_;
    std::set<pa_defer_event*> deferEvents_;
};

} // namespace quorvel::platform::linux_backend
