#pragma once

#include "design/AnimatedValue.h"
#include "services/NowPlaying.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace quorvel {

class ArtworkTile;
class FocusedScrubber;
class FocusedTransportButton;
class NowPlayingManager;

// The now-playing module of the one-at-a-time layout: an 82 point artwork tile with its glow and the
// playing application's badge, the title and artist, the bar counting the time down and the three
// transport buttons at the bottom. A change of track cross-fades the texts and fades a new bar in on
// the row's spring. With nothing to show, a centred message takes the whole area.
class FocusedMedia : public QWidget {
    Q_OBJECT
public:
    static constexpr double spacing = 16;
    // The glow spills past the module's own area, under the header row and the pills: the layout makes
    // the view this much taller than the area it is given.
    static constexpr QMargins overhang{0, 30, 0, 30};

    explicit FocusedMedia(NowPlayingManager& media, QWidget* parent = nullptr);

    static bool showsTrack(bool isAvailable, const NowPlaying& current);
    static QString heading(bool isAvailable);
    static QString hint(bool isAvailable);

    bool showsTrack() const;
    FocusedScrubber* scrubber() const { return scrubber_; }
    QList<FocusedTransportButton*> transportButtons() const;
    // The module's own area within the view (the view without its overhang).
    QRectF area() const;
    QRectF tileFrame() const;
    ArtworkTile& artworkTile() const { return *tile_; }
    // How far the row's change to the current record has come (1 when settled).
    double rowChange() const { return rowChange_.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void currentChanged();
    void relayout();
    void startRowChange(const NowPlaying& before, bool hadTrack);
    void paintTexts(QPainter& painter) const;
    void paintTextPair(QPainter& painter, const QString& title, const QString& artist, double opacity) const;
    void paintEmptyState(QPainter& painter) const;

    QPointer<NowPlayingManager> media_;
    NowPlaying current_;
    bool available_ = false;
    ArtworkTile* tile_;
    FocusedScrubber* scrubber_ = nullptr;
    FocusedTransportButton* previous_;
    FocusedTransportButton* playPause_;
    FocusedTransportButton* next_;
    AnimatedValue rowChange_;
    bool barFadingIn_ = false;
    QString previousTitle_;
    QString previousArtist_;
};

} // namespace quorvel
