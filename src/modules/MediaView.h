#pragma once

#include "design/AnimatedValue.h"
#include "services/NowPlaying.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quorvel {

class NowPlayingManager;
class ProgressScrubber;
class TransportButton;

// The now-playing module of the columns layout: a 62 point artwork tile glowing with a blurred copy of
// itself, the playing application's badge on its corner, and beside it the title, artist, progress bar
// and the three transport buttons. With nothing to show it explains why instead.
class MediaView : public QWidget {
    Q_OBJECT
public:
    static constexpr double tileSide = 62;
    static constexpr double tileRadius = 13;
    static constexpr double spacing = 16;
    // The view reaches this far left of the place its container gives it (into the panel's padding),
    // so the glow fades out instead of ending at an edge. The container places it accordingly.
    static constexpr double leadingOverhang = 20;

    explicit MediaView(NowPlayingManager& media, QWidget* parent = nullptr);

    // The track is shown (else the heading and hint explain its absence).
    static bool showsTrack(bool isAvailable, const NowPlaying& current);
    static QString heading(bool isAvailable);
    static QString hint(bool isAvailable);

    // The artwork tile's frame in this view; the root view morphs the collapsed thumbnail to it.
    QRectF tileFrame() const;
    // The tile takes part in the morph: there is a picture to fly.
    bool hasArtwork() const;
    // While the root view draws the morphing picture, the tile leaves its place empty.
    void setTileHidden(bool hidden);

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
    void paintArtworkBlock(QPainter& painter) const;
    void paintTile(QPainter& painter, const QRectF& tile) const;
    void paintTexts(QPainter& painter) const;
    struct PictureCache;
    static PictureCache& tileCache();
    static PictureCache& glowCache();
    const QPixmap& tilePicture(const QImage& artwork, std::optional<qint64> token, double dpr) const;
    const QPixmap& glowPicture(const QImage& artwork, std::optional<qint64> token) const;

    QPointer<NowPlayingManager> media_;
    NowPlaying current_;
    bool available_ = false;
    bool tileHidden_ = false;
    ProgressScrubber* scrubber_ = nullptr;
    TransportButton* previous_;
    TransportButton* playPause_;
    TransportButton* next_;
    AnimatedValue artworkFade_;
    QPixmap previousTile_;
};

} // namespace quorvel
