#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace quorvel {

// What the system reports as now playing, as the views draw it. The playback position is not part of
// the record: NowPlayingManager::liveElapsed() extrapolates it between states.
struct NowPlaying {
    QString title;
    QString artist; // the artist, or the playing application's name when only a title is known
    QString album;
    std::optional<QImage> artwork;
    // Identity of the artwork within this run: changes with every new picture, so views cross-fade on
    // it instead of comparing pixels. Absent when there is no artwork.
    std::optional<qint64> artworkToken;
    std::optional<QImage> sourceIcon; // icon of the playing application
    std::optional<QColor> accent;     // colour taken from the artwork
    double duration = 0;              // seconds

    bool hasContent() const { return !title.isEmpty() || !artist.isEmpty(); }

    bool operator==(const NowPlaying&) const = default;
};

} // namespace quorvel
