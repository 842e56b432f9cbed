#pragma once

#include "foundation/Cancellable.h"
#include "platform/AudioHardware.h"
#include "platform/linux/QtPulseMainLoop.h"

#include <QByteArray>
#include <QHash>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include <memory>
#include <mutex>
#include <vector>

namespace quorvel::platform::linux_backend {

// The sound system as the PulseAudio server (or PipeWire's PulseAudio service) presents it: its sinks
// are the output devices, each with one output stream, its description as the name, the loudest
// channel as the main volume, and the server's default sink as the default output device. The
// context runs on the main thread (QtPulseMainLoop); reads are answered from a cache that the server's
// change events keep current, writes change the cache at once and are then sent without waiting.
// Making a sink the default also moves the streams playing elsewhere onto it, as desktop sound
// settings do. The connection is first tried at `start` (the program's start does not wait on the
// server's socket); until it is up, and while the server is away, the system has no devices and no
// default output; it is tried again after 1 s, then at growing intervals up to 8 s. A sink keeps its object
// id for the life of the program, so one that comes back after a restart is the same device.
class PulseAudioHardware final : public AudioHardware {
public:
    static constexpr double firstReconnectDelay = 1.0;
    static constexpr double longestReconnectDelay = 8.0;

    // `server` empty: libpulse's own choice (PULSE_SERVER, else the user's runtime folder).
    explicit PulseAudioHardware(QByteArray server = {});
    ~PulseAudioHardware() override;
    PulseAudioHardware(const PulseAudioHardware&) = delete;
    PulseAudioHardware& operator=(const PulseAudioHardware&) = delete;

    // Connects to the server; later calls do nothing. Main thread only.
    void start();
    bool isConnected() const;

    AudioReading<quint32> propertyDataSize(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioReading<quint32> readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioReading<float> readFloat32(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioReading<QList<AudioObjectID>> readObjectList(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioReading<std::optional<QString>> readText(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioStatus writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, quint32 value) override;
    AudioStatus writeFloat32(AudioObjectID object, const AudioPropertyAddress& address, float value) override;
    AudioStatus addPropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue queue,
                                    const AudioListener& listener) override;
    AudioStatus removePropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue queue,
                                       const AudioListener& listener) override;

private:
    struct Sink {
        quint32 index = 0; // the server's, valid for one connection
        QByteArray name;
        QString description;
        pa_cvolume volume{};
        float level = 0; // kept as written while the server's volume is the one it maps to
        bool muted = false;
        AudioObjectID id = 0;
        AudioObjectID stream = 0;
    };
    struct State {
        bool connected = false;
        std::vector<Sink> sinks; // in the server's order
        QByteArray defaultSinkName;
    };
    struct Change {
        AudioObjectID object;
        AudioPropertyAddress address;
    };
    struct Listeners;
    enum class Kind { none, system, sink, stream };
    // What a read or write is about, looked up under the lock.
    struct Target {
        Kind kind = Kind::none;
        const Sink* sink = nullptr;
    };
    enum class ValueType { uint32, float32, list, text };

    void connect();
    void dropContext();
    void scheduleReconnect();
    void contextReady();

    static void onContextState(pa_context* context, void* self);
    static void onSubscription(pa_context* context, pa_subscription_event_type_t event, quint32 index, void* self);
    static void onSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void onSinkList(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void onSinkWritten(pa_context* context, int success, void* pending);
    static void onSinkInputForMove(pa_context* context, const pa_sink_input_info* info, int eol, void* self);

    // What the server told about one sink.
    struct SinkReading {
        quint32 index;
        QByteArray name;
        QString description;
        pa_cvolume volume;
        bool muted;
    };
    static SinkReading readingOf(const pa_sink_info& info);
    void takeSinks(const std::vector<SinkReading>& readings);
    static void merge(State& state, const SinkReading& reading, AudioObjectID id, bool writing);
    AudioObjectID idFor(const QByteArray& sinkName);

    // Applies `mutate` to the cache and fires the listeners of every property whose value it changed.
    template <typename Mutate>
    void update(Mutate mutate);
    static std::vector<Change> changesBetween(const State& before, const State& after);
    void fire(const std::vector<Change>& changes) const;

    Target target(AudioObjectID object) const;
    AudioStatus check(const Target& target, const AudioPropertyAddress& address, ValueType type) const;
    static AudioObjectID defaultID(const State& state);

    void sendVolume(const QByteArray& sinkName);
    void sendMute(const QByteArray& sinkName);
    void sendDefault(const QByteArray& sinkName);
    void track(pa_operation* operation) const;

    QByteArray server_;
    QtPulseMainLoop loop_;
    bool started_ = false;
    pa_context* context_ = nullptr;
    double reconnectDelay_ = firstReconnectDelay;
    std::shared_ptr<Cancellable> reconnect_;

    mutable std::mutex mutex_; // the cache, read from any thread
    State state_;
    QHash<QByteArray, AudioObjectID> ids_;
    AudioObjectID nextID_ = 16;

    // Writes on their way to the server, per sink name (empty: the default sink). While any is
    // pending, the server's older values do not overwrite the cache; the last reply reconciles it.
    QHash<QByteArray, int> pendingWrites_;
    struct PendingWrite;
    std::vector<std::unique_ptr<PendingWrite>> pendingRecords_;
    QByteArray moveTarget_;
    std::vector<SinkReading> arriving_; // the sink list while its entries come in

    std::shared_ptr<Listeners> listeners_;
    std::shared_ptr<PulseAudioHardware*> self_; // held weakly by sends handed over from other threads
};

} // namespace quorvel::platform::linux_backend
