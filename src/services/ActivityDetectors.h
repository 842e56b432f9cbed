#pragma once

#include "notch/LiveActivityCenter.h"
#include "platform/AudioHardware.h"
#include "platform/BackendReference.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "services/AudioOutputDetector.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>

namespace quorvel {

// Turns device events into brief live activities beside the notch: another audio output becoming the
// default, and a volume (drive, disk image, card) being mounted or unmounted. Main thread only.
class ActivityDetectors : public QObject {
    Q_OBJECT

public:
    // Without a sound backend handed in, the installed one is asked for at the start.
    ActivityDetectors(LiveActivityCenter& center, platform::BackendReference<platform::AudioHardware> hardware = {},
                      platform::Workspace& workspace = platform::get<platform::Workspace>(), QObject* parent = nullptr);

    // Starts watching the default output and the volumes; a second call adds nothing.
    void start();
    void stop();

    // The symbol for an audio output, judged from its name.
    static QString symbolForOutput(const QString& name);
    // The name of the volume a mount or unmount is about: the name the desktop shows, else the last
    // part of where it is mounted; absent when neither gives a name.
    static std::optional<QString> volumeName(const platform::VolumeNotification& volume);

private:
    void startVolumes();
    void outputChanged(const QString& name);
    void volumeMounted(const platform::VolumeNotification& volume);
    void volumeUnmounted(const platform::VolumeNotification& volume);

    LiveActivityCenter& center_;
    platform::Workspace& workspace_;
    AudioOutputDetector audio_;
    QList<QMetaObject::Connection> volumeObservers_;
};

} // namespace quorvel
