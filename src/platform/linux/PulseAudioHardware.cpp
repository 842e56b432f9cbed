/*
 * Keeps a cached picture of the sound server's sinks and default sink, and answers property reads
 * from it under a mutex without asking the server. Server callbacks copy news into readings;
 * `update` applies them to the cache, compares the state before and after, and notifies matching
 * listeners once the lock is released. A write changes the cache through `update` too, then passes
 * the change to the server on the main thread. A count of unanswered writes holds back the
 * server's older values until the last reply triggers a fresh read. Losing the connection empties
 * the cache and schedules another attempt.
 */
#include "platform/linux/PulseAudioHardware.h"

#include "foundation/MainQueue.h"
#include "foundation/Scheduler.h"

#include <QCoreApplication>
#include <QThread>

#include <pulse/error.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvel::platform::linux_backend {

namespace {

// One list entry in the sizes `propertyDataSize` reports, so a system with three sinks answers 12.
constexpr quint32 kBytesPerID = 4;
// A text property reports this fixed size whatever the length of the string.
constexpr quint32 kBytesPerText = 8;

// Linear mapping in which PA_VOLUME_NORM (65536) stands for 1.0: 0.5 gives 32768. Levels above 1
// go past the norm, up to PA_VOLUME_MAX.
pa_volume_t toPulse(float level)
{
    // Written as a negation so that NaN, for which every ordering comparison is false, also ends
    // up muted.
    if (!(level > 0))
        return PA_VOLUME_MUTED;
    return pa_volume_t(std::min<double>(std::lround(double(level) * PA_VOLUME_NORM), PA_VOLUME_MAX));
}

// The loudest channel stands for the whole sink: channels at 32768 and 65536 read as 1.0. The
// result exceeds 1 when the server amplifies beyond the norm.
float levelOf(const pa_cvolume& volume)
{
    return float(double(pa_cvolume_max(&volume)) / PA_VOLUME_NORM);
}

// Without an application object the answer is false, so the send goes through the queue.
bool isOnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The context is the main thread's alone; a write from elsewhere hands its sending over, and it is
// dropped if the backend has gone by then.
template <typename Send>
void onMainThread(const std::shared_ptr<PulseAudioHardware*>& self, Send send)
{
    // On the main thread the request is issued before the write returns, with no detour through
    // the queue.
    if (isOnMainThread()) {
        send(**self);
        return;
    }
    mainQueue::async(nullptr, [weak = std::weak_ptr<PulseAudioHardware*>(self), send] {
        if (const auto alive = weak.lock())
            send(**alive);
    });
}

} // namespace

// Registrations have their own shared block and mutex, apart from the cache, so a queued
// notification can hold them weakly and outlast the backend.
struct PulseAudioHardware::Listeners {
    // Equality over all four fields identifies a registration, so a removal has to present the
    // same values as the adding did.
    struct Registration {
        AudioObjectID object;
        AudioPropertyAddress address;
        AudioDeliveryQueue queue;
        AudioListener listener;
        bool operator==(const Registration&) const = default;
    };
    std::mutex mutex;
    std::vector<Registration> registrations;

    bool contains(const Registration& registration)
    {
        std::lock_guard lock(mutex);
        return std::find(registrations.begin(), registrations.end(), registration) != registrations.end();
    }
};

// User data for one write request: it tells the static reply callback which backend to work on and
// which count to lower. `pendingRecords_` owns it until the reply arrives or the connection is
// dropped.
struct PulseAudioHardware::PendingWrite {
    PulseAudioHardware* hardware;
    QByteArray key; // the sink's name; empty for the default sink
};

// `self_` is the one lasting strong reference to the holder of this pointer, so the weak copies in
// queued sends expire with the backend.
PulseAudioHardware::PulseAudioHardware(QByteArray server)
    : server_(std::move(server))
    , listeners_(std::make_shared<Listeners>())
    , self_(std::make_shared<PulseAudioHardware*>(this))
{
}

PulseAudioHardware::~PulseAudioHardware()
{
    // The scheduled retry captures `this`, so it must not fire after destruction.
    if (reconnect_)
        reconnect_->cancel();
    // Done while `loop_` still exists, because the context was created on its API.
    dropContext();
}

void PulseAudioHardware::start()
{
    if (std::exchange(started_, true))
        return;
    connect();
}

bool PulseAudioHardware::isConnected() const
{
    std::lock_guard lock(mutex_);
    return state_.connected;
}

// ---- the connection ----

void PulseAudioHardware::connect()
{
    // Forgotten before anything below can fail: `scheduleReconnect` does nothing while an earlier
    // retry counts as active.
    reconnect_.reset();
    context_ = pa_context_new(loop_.api(), "Quorvel");
    if (!context_) {
        scheduleReconnect();
        return;
    }
    // Both callbacks are in place before connecting, so state changes during the connect call
    // itself are seen.
    pa_context_set_state_callback(context_, &PulseAudioHardware::onContextState, this);
    pa_context_set_subscribe_callback(context_, &PulseAudioHardware::onSubscription, this);
    // Never start a server of our own: the desktop's is the one whose sound the user hears.
    if (pa_context_connect(context_, server_.isEmpty() ? nullptr : server_.constData(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        // Does nothing if the state callback has already dropped the context during the failed
        // call.
        dropContext();
        scheduleReconnect();
    }
}

void PulseAudioHardware::dropContext()
{
    if (!context_)
        return;
    pa_context* context = context_;
    // The member is cleared and the callbacks are removed before disconnecting, because
    // disconnecting ends the context and would otherwise call `onContextState` again, scheduling a
    // retry even from the destructor.
    context_ = nullptr;
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    // Replies of a dropped connection never come.
    pendingWrites_.clear();
    // Freed only after the disconnect, since requests in flight carry raw pointers to these
    // records.
    pendingRecords_.clear();
    // A half-received sink list must not mix with the list of the next connection.
    arriving_.clear();
}

void PulseAudioHardware::scheduleReconnect()
{
    // A refused connection can be reported twice (its state callback and the connect call's result);
    // a second retry would double the attempts at every failure.
    if (reconnect_ && reconnect_->isActive())
        return;
    const double delay = reconnectDelay_;
    // Doubled after this attempt's delay is taken, so failures in a row wait 1, 2, 4, 8 and again
    // 8 seconds until `contextReady` resets it.
    reconnectDelay_ = std::min(reconnectDelay_ * 2, longestReconnectDelay);
    reconnect_ = Scheduler::current().schedule(delay, [this] { connect(); });
}

void PulseAudioHardware::onContextState(pa_context* context, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        hardware->contextReady();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // The server went away or never answered: no devices until it is back.
        hardware->dropContext();
        // Replacing the whole state lets `update` report the vanished devices and default. The ids
        // live outside `State`, so returning sinks get their old ones back.
        hardware->update([](State& state) { state = State{}; });
        hardware->scheduleReconnect();
        break;
    default:
        break;
    }
}

void PulseAudioHardware::contextReady()
{
    reconnectDelay_ = firstReconnectDelay;
    update([](State& state) { state.connected = true; });
    const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
    // Subscribing comes before the first queries, so a change made while their replies are under
    // way still produces an event.
    track(pa_context_subscribe(context_, mask, nullptr, nullptr));
    // The two queries fill the cache separately. The default device reads as unknown until both
    // its name and the sink of that name are there, whichever comes first.
    track(pa_context_get_server_info(context_, &PulseAudioHardware::onServerInfo, this));
    track(pa_context_get_sink_info_list(context_, &PulseAudioHardware::onSinkList, this));
}

// Giving up the reference does not cancel the request. Null is accepted.
void PulseAudioHardware::track(pa_operation* operation) const
{
    // Replies arrive through the callbacks; the operation handle itself is of no further use.
    if (operation)
        pa_operation_unref(operation);
}

// ---- the server's news ----

void PulseAudioHardware::onSubscription(pa_context* context, pa_subscription_event_type_t event, quint32 index, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    // One number packs both what the event concerns and what happened to it, so the two parts are
    // masked out separately.
    const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        hardware->track(pa_context_get_server_info(context, &PulseAudioHardware::onServerInfo, self));
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && type == PA_SUBSCRIPTION_EVENT_REMOVE) {
        // A removed sink can no longer be queried, so it is taken out by index at once. If it was
        // the default, `defaultSinkName` stays but resolves to no device until the server names
        // another.
        hardware->update([index](State& state) {
            std::erase_if(state.sinks, [index](const Sink& sink) { return sink.index == index; });
        });
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
        // New and changed sinks take the same path; `merge` tells them apart by name.
        hardware->track(pa_context_get_sink_info_by_index(context, index, &PulseAudioHardware::onSinkInfo, self));
    }
}

// libpulse calls this with the sink and then once more with a non-zero `eol`, negative on failure.
// A sink that vanished before the query was answered therefore changes nothing here.
void PulseAudioHardware::onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (eol == 0 && info)
        hardware->takeSinks({readingOf(*info)});
}

void PulseAudioHardware::onSinkList(pa_context*, const pa_sink_info* info, int eol, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (eol == 0 && info) {
        hardware->arriving_.push_back(readingOf(*info));
        return;
    }
    // The whole list as one change, so the devices appear together.
    std::vector<SinkReading> readings;
    // The swap empties `arriving_` on failure too, so entries of an aborted list do not turn up in
    // the next one. Only a list that ended properly (`eol` above 0) reaches the cache.
    readings.swap(hardware->arriving_);
    if (eol > 0)
        hardware->takeSinks(readings);
}

// Copies everything out, because libpulse's structure is valid only during the callback. A sink
// without a description shows its name instead.
PulseAudioHardware::SinkReading PulseAudioHardware::readingOf(const pa_sink_info& info)
{
    const QByteArray name(info.name ? info.name : "");
    const QString description = QString::fromUtf8(info.description ? info.description : "");
    return {info.index, name, description.isEmpty() ? QString::fromUtf8(name) : description, info.volume, info.mute != 0};
}

// Adds and refreshes sinks but removes none: one missing from `readings` stays until its removal
// event or the loss of the connection.
void PulseAudioHardware::takeSinks(const std::vector<SinkReading>& readings)
{
    // Ids are settled before `update`, because `idFor` locks the same non-recursive mutex that
    // `update` holds while changing the state. Nameless sinks are skipped, as the name is the key
    // for ids and the empty key means the default sink in `pendingWrites_`.
    std::vector<std::pair<SinkReading, AudioObjectID>> named;
    for (const SinkReading& reading : readings)
        if (!reading.name.isEmpty())
            named.push_back({reading, idFor(reading.name)});
    update([&](State& state) {
        for (const auto& [reading, id] : named)
            merge(state, reading, id, pendingWrites_.value(reading.name) > 0);
    });
}

// Matches by name, since the server's index is good for one connection only. For a known sink,
// volume and mute are taken only when no write is pending. A written 0.3 maps to 19661, which
// would read back as about 0.300003; if the server reports 19661, the level stays 0.3 and no
// change is announced.
void PulseAudioHardware::merge(State& state, const SinkReading& reading, AudioObjectID id, bool writing)
{
    auto sink = std::find_if(state.sinks.begin(), state.sinks.end(), [&](const Sink& s) { return s.name == reading.name; });
    if (sink == state.sinks.end()) {
        Sink added;
        added.level = levelOf(reading.volume);
        added.volume = reading.volume;
        added.muted = reading.muted;
        // A new sink goes before the first one with a higher index: with 0 and 2 held, 1 lands
        // between them.
        const auto later = std::find_if(state.sinks.begin(), state.sinks.end(), [&](const Sink& s) { return s.index > reading.index; });
        sink = state.sinks.insert(later, added);
    } else if (!writing) {
        // The server rounds a level to its own steps; a level that maps to what it holds stays as written.
        if (pa_cvolume_max(&reading.volume) != toPulse(sink->level))
            sink->level = levelOf(reading.volume);
        sink->volume = reading.volume;
        sink->muted = reading.muted;
    }
    // Refreshed even while a write is pending, because the next send addresses the sink by this
    // index.
    sink->index = reading.index;
    sink->name = reading.name;
    sink->description = reading.description;
    sink->id = id;
    // Relies on `idFor` advancing by two, which leaves this number free.
    sink->stream = id + 1;
}

void PulseAudioHardware::onServerInfo(pa_context*, const pa_server_info* info, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    // An older default must not undo one just chosen; the reply to that write asks for the server
    // info again.
    if (!info || hardware->pendingWrites_.value(QByteArray()) > 0)
        return;
    const QByteArray name(info->default_sink_name ? info->default_sink_name : "");
    hardware->update([&](State& state) { state.defaultSinkName = name; });
}

// The first sink gets 16 and its stream 17, the next sink 18 and 19. Entries are not removed,
// which is what keeps an id stable across reconnects. Takes `mutex_`, so it must not be called
// with the lock held.
AudioObjectID PulseAudioHardware::idFor(const QByteArray& sinkName)
{
    std::lock_guard lock(mutex_);
    auto found = ids_.constFind(sinkName);
    if (found != ids_.constEnd())
        return *found;
    const AudioObjectID id = nextID_;
    nextID_ += 2; // the sink and its output stream
    ids_.insert(sinkName, id);
    return id;
}

// ---- the cache and its listeners ----

template <typename Mutate>
void PulseAudioHardware::update(Mutate mutate)
{
    std::vector<Change> changes;
    {
        // `mutate` runs with the lock held, so it must not call anything that takes `mutex_`, such
        // as `idFor` or another `update`.
        std::lock_guard lock(mutex_);
        const State before = state_;
        mutate(state_);
        changes = changesBetween(before, state_);
    }
    // Outside the lock, so the cache's mutex is not held while the listeners' mutex is taken.
    fire(changes);
}

// Gives `audioObjectUnknown` while the default's name matches no sink in the list.
AudioObjectID PulseAudioHardware::defaultID(const State& state)
{
    for (const Sink& sink : state.sinks)
        if (sink.name == state.defaultSinkName)
            return sink.id;
    return audioObjectUnknown;
}

std::vector<PulseAudioHardware::Change> PulseAudioHardware::changesBetween(const State& before, const State& after)
{
    std::vector<Change> changes;
    auto ids = [](const State& state) {
        QList<AudioObjectID> list;
        for (const Sink& sink : state.sinks)
            list.append(sink.id);
        return list;
    };
    // Compares ids in order, so a sink added, removed or placed differently counts as a change of
    // the device list.
    if (ids(before) != ids(after))
        changes.push_back({audioSystemObject, {AudioSelector::devices}});
    // Compares resolved ids rather than names, so a default named before its sink is known is
    // reported once that sink appears.
    if (defaultID(before) != defaultID(after))
        changes.push_back({audioSystemObject, {AudioSelector::defaultOutputDevice}});
    for (const Sink& now : after.sinks) {
        const auto old = std::find_if(before.sinks.begin(), before.sinks.end(), [&](const Sink& s) { return s.id == now.id; });
        // A new sink gets no property notices of its own; the change of the device list covers it.
        if (old == before.sinks.end())
            continue;
        if (old->description != now.description)
            changes.push_back({now.id, {AudioSelector::name}});
        if (old->level != now.level)
            changes.push_back({now.id, {AudioSelector::virtualMainVolume, AudioScope::output}});
        if (old->muted != now.muted)
            changes.push_back({now.id, {AudioSelector::mute, AudioScope::output}});
    }
    return changes;
}

void PulseAudioHardware::fire(const std::vector<Change>& changes) const
{
    if (changes.empty())
        return;
    // Matches are copied under the lock and scheduled after it is released, so no listener runs
    // while the list is locked.
    std::vector<Listeners::Registration> due;
    {
        std::lock_guard lock(listeners_->mutex);
        for (const Change& change : changes)
            for (const Listeners::Registration& r : listeners_->registrations)
                if (r.object == change.object && r.address == change.address)
                    due.push_back(r);
    }
    const std::weak_ptr<Listeners> weakListeners = listeners_;
    for (const Listeners::Registration& registration : due) {
        auto run = [weakListeners, registration] {
            const std::shared_ptr<Listeners> listeners = weakListeners.lock();
            // Checked again at delivery, so a listener removed after its notice was queued is not
            // called.
            if (listeners && listeners->contains(registration))
                (*registration.listener)(registration.object, {registration.address});
        };
        if (registration.queue == AudioDeliveryQueue::main)
            mainQueue::async(nullptr, run);
        else
            Scheduler::current().runInBackground(QString(), run);
    }
}

// The object must exist at this moment, but whether it has the property is not checked. The
// cache's lock is released before the listeners' one is taken, so the two are not held together.
AudioStatus PulseAudioHardware::addPropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue queue,
                                                    const AudioListener& listener)
{
    {
        std::lock_guard lock(mutex_);
        if (target(object).kind == Kind::none)
            return audioStatus::badObject;
    }
    std::lock_guard lock(listeners_->mutex);
    listeners_->registrations.push_back({object, address, queue, listener});
    return audioStatus::noError;
}

AudioStatus PulseAudioHardware::removePropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue queue,
                                                       const AudioListener& listener)
{
    // Also after the device has gone, so that a listener never outlives its removal.
    std::lock_guard lock(listeners_->mutex);
    auto& registrations = listeners_->registrations;
    // Removes one match only: a listener added twice needs two removals.
    const auto found = std::find(registrations.begin(), registrations.end(), Listeners::Registration{object, address, queue, listener});
    if (found == registrations.end())
        return audioStatus::illegalOperation;
    registrations.erase(found);
    return audioStatus::noError;
}

// ---- reads ----

PulseAudioHardware::Target PulseAudioHardware::target(AudioObjectID object) const
{
    // The caller must hold `mutex_` and stop using the result when it lets go: the pointer leads
    // into `state_.sinks`, whose elements the next update may move or erase.
    if (object == audioSystemObject)
        return {Kind::system, nullptr};
    for (const Sink& sink : state_.sinks) {
        if (sink.id == object)
            return {Kind::sink, &sink};
        if (sink.stream == object)
            return {Kind::stream, &sink};
    }
    return {};
}

// The common gate for reads, writes and sizes. It separates an unknown object, a property the
// object lacks, and a property asked for with the wrong value type (`badPropertySize`).
AudioStatus PulseAudioHardware::check(const Target& target, const AudioPropertyAddress& address, ValueType type) const
{
    auto expect = [type](ValueType wanted) { return type == wanted ? audioStatus::noError : audioStatus::badPropertySize; };
    // Only volume and mute depend on the scope; the other selectors answer in any scope.
    const bool output = address.scope == AudioScope::output;
    switch (target.kind) {
    case Kind::none:
        return audioStatus::badObject;
    // Streams have ids and can be listened to, but offer no readable properties.
    case Kind::stream:
        return audioStatus::unknownProperty;
    case Kind::system:
        if (address.selector == AudioSelector::devices)
            return expect(ValueType::list);
        if (address.selector == AudioSelector::defaultOutputDevice)
            return expect(ValueType::uint32);
        return audioStatus::unknownProperty;
    case Kind::sink:
        if (address.selector == AudioSelector::name)
            return expect(ValueType::text);
        if (address.selector == AudioSelector::streams)
            return expect(ValueType::list);
        if (address.selector == AudioSelector::virtualMainVolume && output)
            return expect(ValueType::float32);
        if (address.selector == AudioSelector::mute && output)
            return expect(ValueType::uint32);
        return audioStatus::unknownProperty;
    }
    return audioStatus::unknownProperty;
}

AudioReading<quint32> PulseAudioHardware::propertyDataSize(AudioObjectID object, const AudioPropertyAddress& address) const
{
    std::lock_guard lock(mutex_);
    const Target t = target(object);
    // Finds the property's type by trying each one, with `badPropertySize` meaning "try the next".
    // For a sink's name the first three are refused and text matches, giving 8.
    for (ValueType type : {ValueType::uint32, ValueType::float32, ValueType::list, ValueType::text}) {
        const AudioStatus status = check(t, address, type);
        if (status == audioStatus::badPropertySize)
            continue;
        if (status != audioStatus::noError)
            return {status, 0};
        if (type == ValueType::text)
            return {status, kBytesPerText};
        if (type != ValueType::list)
            return {status, 4};
        const bool systemList = t.kind == Kind::system;
        return {status, systemList ? quint32(state_.sinks.size()) * kBytesPerID : kBytesPerID};
    }
    return {audioStatus::unknownProperty, 0};
}

AudioReading<quint32> PulseAudioHardware::readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const
{
    std::lock_guard lock(mutex_);
    const Target t = target(object);
    const AudioStatus status = check(t, address, ValueType::uint32);
    if (status != audioStatus::noError)
        return {status, 0};
    // Having no default is not an error: the read succeeds with `audioObjectUnknown`.
    if (t.kind == Kind::system)
        return {status, defaultID(state_)};
    return {status, t.sink->muted ? 1u : 0u};
}

AudioReading<float> PulseAudioHardware::readFloat32(AudioObjectID object, const AudioPropertyAddress& address) const
{
    std::lock_guard lock(mutex_);
    const Target t = target(object);
    const AudioStatus status = check(t, address, ValueType::float32);
    return {status, status == audioStatus::noError ? t.sink->level : 0.0f};
}

AudioReading<QList<AudioObjectID>> PulseAudioHardware::readObjectList(AudioObjectID object, const AudioPropertyAddress& address) const
{
    std::lock_guard lock(mutex_);
    const Target t = target(object);
    const AudioStatus status = check(t, address, ValueType::list);
    if (status != audioStatus::noError)
        return {status, {}};
    if (t.kind == Kind::sink)
        return {status, {t.sink->stream}};
    QList<AudioObjectID> ids;
    for (const Sink& sink : state_.sinks)
        ids.append(sink.id);
    return {status, ids};
}

AudioReading<std::optional<QString>> PulseAudioHardware::readText(AudioObjectID object, const AudioPropertyAddress& address) const
{
    std::lock_guard lock(mutex_);
    const Target t = target(object);
    const AudioStatus status = check(t, address, ValueType::text);
    if (status != audioStatus::noError)
        return {status, std::nullopt};
    return {status, t.sink->description};
}

// ---- writes ----

AudioStatus PulseAudioHardware::writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, quint32 value)
{
    // The name is copied out because the looked-up sink may not be used once the lock is released.
    QByteArray sinkName;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        const Target t = target(object);
        const AudioStatus status = check(t, address, ValueType::uint32);
        if (status != audioStatus::noError)
            return status;
        if (t.kind == Kind::system) {
            // For the default device the value is itself an object id. Anything but a sink, such
            // as a stream's id, is refused.
            const Target chosen = target(value);
            if (chosen.kind != Kind::sink)
                return audioStatus::badObject;
            sinkName = chosen.sink->name;
            changed = sinkName != state_.defaultSinkName;
        } else {
            sinkName = t.sink->name;
            changed = t.sink->muted != (value != 0);
        }
    }
    // Writing the value already held neither notifies listeners nor sends a request.
    if (!changed)
        return audioStatus::noError;
    if (object == audioSystemObject) {
        update([&](State& state) { state.defaultSinkName = sinkName; });
        onMainThread(self_, [sinkName](PulseAudioHardware& hardware) { hardware.sendDefault(sinkName); });
    } else {
        // The sink is looked up again by name, as the lock was released in between; if it has gone
        // meanwhile, nothing changes. The cache must change before the send, because `sendMute`
        // reads the value from it.
        update([&](State& state) {
            for (Sink& sink : state.sinks)
                if (sink.name == sinkName)
                    sink.muted = value != 0;
        });
        onMainThread(self_, [sinkName](PulseAudioHardware& hardware) { hardware.sendMute(sinkName); });
    }
    return audioStatus::noError;
}

AudioStatus PulseAudioHardware::writeFloat32(AudioObjectID object, const AudioPropertyAddress& address, float value)
{
    // NaN is unequal even to itself, so a stored one would make every later comparison report a
    // volume change.
    if (std::isnan(value))
        value = 0;
    QByteArray sinkName;
    {
        std::lock_guard lock(mutex_);
        const Target t = target(object);
        const AudioStatus status = check(t, address, ValueType::float32);
        if (status != audioStatus::noError)
            return status;
        if (t.sink->level == value)
            return audioStatus::noError;
        sinkName = t.sink->name;
    }
    update([&](State& state) {
        // Channels at 65536 and 32768 written to 0.5 become 32768 and 16384: the loudest reaches
        // the target and the other keeps its proportion.
        for (Sink& sink : state.sinks) {
            if (sink.name != sinkName)
                continue;
            sink.level = value;
            // Scaling keeps the balance between the channels, as the desktop's own slider does.
            pa_cvolume_scale(&sink.volume, toPulse(value));
        }
    });
    onMainThread(self_, [sinkName](PulseAudioHardware& hardware) { hardware.sendVolume(sinkName); });
    return audioStatus::noError;
}

// The success flag is ignored, since the fresh read below brings the server's real value either
// way.
void PulseAudioHardware::onSinkWritten(pa_context* context, int, void* pending)
{
    auto* record = static_cast<PendingWrite*>(pending);
    PulseAudioHardware* hardware = record->hardware;
    // Copied before the next line frees the record.
    const QByteArray key = record->key;
    std::erase_if(hardware->pendingRecords_, [record](const auto& r) { return r.get() == record; });
    // With two quick writes, the first reply leaves the count at 1 and stops here; the second
    // brings it to 0 and triggers the read.
    if (--hardware->pendingWrites_[key] > 0)
        return;
    hardware->pendingWrites_.remove(key);
    // The last write is answered: take what the server holds now, which undoes a refused one.
    if (key.isEmpty())
        hardware->track(pa_context_get_server_info(context, &PulseAudioHardware::onServerInfo, hardware));
    else
        hardware->track(pa_context_get_sink_info_by_name(context, key.constData(), &PulseAudioHardware::onSinkInfo, hardware));
}

// Sends the volume the cache holds when this runs, not the one held when the write was made, so
// writes queued close together all send the newest. The values are copied under the lock, which is
// released before libpulse is called.
void PulseAudioHardware::sendVolume(const QByteArray& sinkName)
{
    std::optional<std::pair<quint32, pa_cvolume>> wanted;
    {
        std::lock_guard lock(mutex_);
        for (const Sink& sink : state_.sinks)
            if (sink.name == sinkName)
                wanted = {sink.index, sink.volume};
    }
    // The sink or the connection may have gone before a handed-over send gets its turn.
    if (!context_ || !wanted || pa_context_get_state(context_) != PA_CONTEXT_READY)
        return;
    // Each record is allocated on its own, so the raw pointer given to libpulse stays valid when
    // the vector grows.
    auto& record = pendingRecords_.emplace_back(std::make_unique<PendingWrite>(PendingWrite{this, sinkName}));
    // From here `merge` leaves the cached volume and mute of this sink alone until `onSinkWritten`
    // counts back to zero.
    ++pendingWrites_[sinkName];
    track(pa_context_set_sink_volume_by_index(context_, wanted->first, &wanted->second, &PulseAudioHardware::onSinkWritten, record.get()));
}

void PulseAudioHardware::sendMute(const QByteArray& sinkName)
{
    std::optional<std::pair<quint32, bool>> wanted;
    {
        std::lock_guard lock(mutex_);
        for (const Sink& sink : state_.sinks)
            if (sink.name == sinkName)
                wanted = {sink.index, sink.muted};
    }
    if (!context_ || !wanted || pa_context_get_state(context_) != PA_CONTEXT_READY)
        return;
    auto& record = pendingRecords_.emplace_back(std::make_unique<PendingWrite>(PendingWrite{this, sinkName}));
    // Mute and volume writes share one count per sink, so the fresh read waits for the replies to
    // both.
    ++pendingWrites_[sinkName];
    track(pa_context_set_sink_mute_by_index(context_, wanted->first, wanted->second ? 1 : 0, &PulseAudioHardware::onSinkWritten, record.get()));
}

void PulseAudioHardware::sendDefault(const QByteArray& sinkName)
{
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY)
        return;
    auto& record = pendingRecords_.emplace_back(std::make_unique<PendingWrite>(PendingWrite{this, QByteArray()}));
    // The empty key makes `onServerInfo` hold back while this write is unanswered.
    ++pendingWrites_[QByteArray()];
    track(pa_context_set_default_sink(context_, sinkName.constData(), &PulseAudioHardware::onSinkWritten, record.get()));
    // What is playing follows the new default at once, not only what starts later.
    moveTarget_ = sinkName;
    // The reply comes one playing stream at a time, and each is compared with `moveTarget_` as it
    // stands then, so a newer choice also applies to entries still arriving.
    track(pa_context_get_sink_input_info_list(context_, &PulseAudioHardware::onSinkInputForMove, this));
}

void PulseAudioHardware::onSinkInputForMove(pa_context* context, const pa_sink_input_info* info, int eol, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (eol != 0 || !info)
        return;
    // Looked up anew for each stream, since the sink may have gone or changed its index; without a
    // match the stream stays where it is.
    std::optional<quint32> targetIndex;
    {
        std::lock_guard lock(hardware->mutex_);
        for (const Sink& sink : hardware->state_.sinks)
            if (sink.name == hardware->moveTarget_)
                targetIndex = sink.index;
    }
    // Streams already on the target are left alone.
    if (targetIndex && info->sink != *targetIndex)
        hardware->track(pa_context_move_sink_input_by_index(context, info->index, *targetIndex, nullptr, nullptr));
}

} // namespace quorvel::platform::linux_backend
