#pragma once

#include "services/NowPlaying.h"

#include <QPointer>
#include <QWidget>

namespace quorvel {

class ArtworkTile;
class NowPlayingManager;
class ProgressScrubber;
class TransportButton;

// The now-playing module of the columns layout: a 62 point artwork tile glowing with a blurred copy of
// itself, the playing application's badge on its corner, and beside it the title, artist, progress bar
// and the three transport buttons. With nothing to show it explains why instead.
class MediaView : public QWidget {
    Q_OBJECT
public:
    static constexpr double spacing = 16;
    // The view reaches this far left of the place its container gives it (into the panel's padding),
    // so the glow fades out instead of ending at an edge. The container places it accordingly.
    static constexpr double leadingOverhang = 20;

    explicit MediaView(NowPlayingManager& media, QWidget* parent = nullptr);

    // The track is shown (else the heading and hint explain its absence).
    static bool showsTrack(bool isAvailable, const NowPlaying& current);
    static QString heading(bool isAvailable);
    static QString hint(bool isAvailable);

    // The artwork tile's frame in this view.
    QRectF tileFrame() const;
    // The tile shows a picture (rather than the placeholder).
    bool hasArtwork() const;
    ArtworkTile& artworkTile() const { return *tile_; }

    ProgressScrubber* scrubber() const { return scrubber_; }
    TransportButton* playPauseButton() const { return playPause_; }
    QList<TransportButton*> transportButtons() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void currentChanged();
    void playingChanged();
    void relayout();
    QRectF textColumn() const;
    void paintTexts(QPainter& painter) const;

    QPointer<NowPlayingManager> media_;
    NowPlaying current_;
    bool available_ = false;
    ArtworkTile* tile_;
    ProgressScrubber* scrubber_ = nullptr;
    TransportButton* previous_;
    TransportButton* playPause_;
    TransportButton* next_;
};

} // namespace quorvel
