#pragma once

#include "platform/BackendReference.h"
#include "services/MediaAdapterEngine.h"
#include "services/NowPlaying.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QObject>

#include <memory>
#include <optional>

namespace quorvel::platform {
class Workspace;
} // namespace quorvel::platform

namespace quorvel {

// The observable model of what the system reports as now playing: turns each state the adapter
// streams into a NowPlaying record, extrapolates the position between states, and forwards
// commands and seeks to the adapter.
class NowPlayingManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvel::NowPlaying current READ current NOTIFY currentChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY isAvailableChanged)

public:
    // Base64 artwork beyond this many decoded bytes is not decoded (no artwork, no accent).
    static constexpr qsizetype maxArtworkBytes = 12 * 1024 * 1024;
    // Artwork is decoded to at most this many pixels on its longer side.
    static constexpr int maxArtworkSide = 1024;
    // The image reader refuses pictures that would need more memory than this (MiB).
    static constexpr int artworkAllocationLimitMiB = 256;

    // The program's adapter and the installed workspace, asked for when a player's name is first needed.
    explicit NowPlayingManager(QObject* parent = nullptr);
    NowPlayingManager(MediaAdapterEngine::Locations locations, platform::BackendReference<platform::Workspace> workspace,
                      QObject* parent = nullptr);
    ~NowPlayingManager() override;

    // Probes the adapter in the background and streams from it once it proves usable.
    void start();
    // Stops and drops the adapter; the published values stay as they are.
    void stop();

    // Hands a playback command to the adapter, if there is one.
    void send(MediaAdapterEngine::Command command);
    // Rebases the local position at `seconds` (0 when negative or not a number) and asks the adapter
    // to seek there.
    void seek(double seconds);

    // The position in seconds, extrapolated from the last state at its rate, within 0 ... duration.
    double liveElapsed() const;

    // Applies one state from the adapter. Main thread.
    void apply(const QJsonObject& payload);

    // The display name of an installed application, else the identifier itself.
    static QString displayName(const QString& applicationId, const platform::Workspace& workspace);
    // The accent colour of a picture: its average colour, saturation lifted unless nearly grey,
    // brightness lifted to at least 0.7. Absent for an empty image. Callable from any thread.
    static std::optional<QColor> accentColor(const QImage& image);

    // Emitted on every state and every decoded artwork, also when the record is unchanged.
    NowPlaying current() const { return current_; }
    // Emitted on every state, also when unchanged.
    bool isPlaying() const { return isPlaying_; }
    // Emitted only when it changes.
    bool isAvailable() const { return isAvailable_; }

Q_SIGNALS:
    void currentChanged(const quorvel::NowPlaying& current);
    void isPlayingChanged(bool isPlaying);
    void isAvailableChanged(bool isAvailable);

private:
    struct DecodedArtwork {
        std::optional<QImage> image;
        std::optional<QColor> accent;
    };
    struct ArtworkRequest {
        QString base64;
        quint64 generation = 0;
        qint64 token = 0;
    };
    // The one picture waiting for the artwork queue, shared with it.
    struct WaitingArtwork;

    void probed(std::unique_ptr<MediaAdapterEngine> engine);
    void setAvailable(bool available);
    void applyArtwork(const QJsonValue& artworkData, NowPlaying& record);
    void clearArtwork();
    void applySource(const QJsonValue& bundleIdentifier, NowPlaying& record);
    void cacheSource(const QString& bundleIdentifier);
    void decodeArtwork(const QString& base64);
    void artworkDecoded(const ArtworkRequest& request, const DecodedArtwork& decoded);
    static DecodedArtwork decode(const QString& base64);

    MediaAdapterEngine::Locations locations_;
    platform::BackendReference<platform::Workspace> workspace_;

    NowPlaying current_;
    bool isPlaying_ = false;
    bool isAvailable_ = false;
    std::unique_ptr<MediaAdapterEngine> adapter_;
    bool probing_ = false;

    std::optional<QString> artworkCacheKey_;
    std::optional<QImage> cachedArtwork_;
    std::optional<QColor> cachedAccent_;
    std::optional<qint64> cachedArtworkToken_;
    std::optional<QString> cachedSourceBundleId_;
    QString cachedSourceName_; // the application's display name, looked up with its icon
    std::optional<QImage> cachedSourceIcon_;
    quint64 artworkGeneration_ = 0;
    std::shared_ptr<WaitingArtwork> waitingArtwork_;

    double elapsedBase_ = 0;
    double elapsedCapturedAt_ = 0; // the scheduler's uptime when the position was taken
    double playbackRate_ = 0;
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::NowPlaying)
