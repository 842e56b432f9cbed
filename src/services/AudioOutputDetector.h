#pragma once

#include "platform/AudioHardware.h"
#include "platform/BackendReference.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// Watches the system's default output device and reports the name of each new one, once per change
// of name. The sound system is read on the utility queue; `onChange` is called on the main queue.
class AudioOutputDetector : public QObject {
    Q_OBJECT

public:
    explicit AudioOutputDetector(platform::BackendReference<platform::AudioHardware> hardware, QObject* parent = nullptr);

    // Takes the current default device's name as the last one seen, so that only later changes count;
    // without one (no server yet), the first name that comes is taken the same way.
    void start();
    // Removes the listener; `onChange` stays set.
    void stop();

    bool isListening() const { return listening_; }

    std::function<void(const QString& name)> onChange;

private:
    std::optional<QString> defaultOutputName() const;
    void nameRead(const QString& name);

    platform::BackendReference<platform::AudioHardware> hardware_;
    bool listening_ = false;
    // Kept so that the removal hands back the very block that was added.
    platform::AudioListener listener_;
    const platform::AudioPropertyAddress address_{platform::AudioSelector::defaultOutputDevice, platform::AudioScope::global,
                                                  platform::audioElementMain};
    std::optional<QString> lastName_;
};

} // namespace quorvel
