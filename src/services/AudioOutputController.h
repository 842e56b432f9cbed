#pragma once

#include "platform/AudioHardware.h"
#include "platform/BackendReference.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace quorvel {

// The audio devices that can play sound and which of them is the system's default output, kept
// current by listening to the sound system once started; makes another device the default on
// request. Main thread only.
class AudioOutputController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<quorvel::AudioOutputController::Device> devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(std::optional<quint32> currentID READ currentID NOTIFY currentIDChanged)

public:
    // An output-capable device; its name is never empty.
    struct Device {
        platform::AudioObjectID id = platform::audioObjectUnknown;
        QString name;
        bool operator==(const Device&) const = default;
    };

    // Without a sound backend handed in, the installed one is asked for at the start.
    explicit AudioOutputController(platform::BackendReference<platform::AudioHardware> hardware = {},
                                   platform::Haptics& haptics = platform::get<platform::Haptics>(),
                                   QObject* parent = nullptr);
    // Removes both listeners by handing back the blocks that were added.
    ~AudioOutputController() override;

    // Reads the devices and starts listening; later calls do nothing. Until then there are none.
    void start();

    // The output-capable devices, in the system's device order.
    const QList<Device>& devices() const { return devices_; }
    // The default output device; absent when it cannot be read or is none.
    std::optional<platform::AudioObjectID> currentID() const { return currentID_; }
    // The listed device that is the default output, if any.
    std::optional<Device> current() const;

    // Re-reads the list and the default output; both are announced on every call.
    void refresh();
    // Makes `device` the default output. A refusal is logged and changes nothing; success takes
    // effect in `currentID` at once and is confirmed with a haptic tap.
    void select(const Device& device);

    // The device's name; absent when it cannot be read or is empty.
    static std::optional<QString> name(platform::AudioObjectID id,
                                       const platform::AudioHardware& hardware = platform::get<platform::AudioHardware>());

Q_SIGNALS:
    void devicesChanged(const QList<quorvel::AudioOutputController::Device>& devices);
    void currentIDChanged(std::optional<quint32> currentID);

private:
    QList<Device> outputDevices() const;
    bool hasOutputStreams(platform::AudioObjectID id) const;
    std::optional<platform::AudioObjectID> readDefaultOutput() const;
    void observe();
    void setCurrentID(std::optional<platform::AudioObjectID> id);

    platform::BackendReference<platform::AudioHardware> hardware_;
    platform::Haptics& haptics_;
    QList<Device> devices_;
    std::optional<platform::AudioObjectID> currentID_;
    platform::AudioListener listener_;
    platform::AudioListener deviceListListener_;
    const platform::AudioPropertyAddress defaultAddress_{platform::AudioSelector::defaultOutputDevice, platform::AudioScope::global,
                                                         platform::audioElementMain};
    const platform::AudioPropertyAddress listAddress_{platform::AudioSelector::devices, platform::AudioScope::global,
                                                      platform::audioElementMain};
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::AudioOutputController::Device)
