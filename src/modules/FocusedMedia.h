#pragma once

#include "services/NowPlaying.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quorvel {

class FocusedScrubber;
class FocusedTransportButton;
class NowPlayingManager;

// The now-playing module of the one-at-a-time layout: an 82 point artwork tile with its glow and the
// playing application's badge, the title and artist, the bar counting the time down and the three
// transport buttons at the bottom. With nothing to show, a centred message takes the whole area.
class FocusedMedia : public QWidget {
    Q_OBJECT
public:
    static constexpr double tileSide = 82;
    static constexpr double tileRadius = 16;
    static constexpr double spacing = 16;

    explicit FocusedMedia(NowPlayingManager& media, QWidget* parent = nullptr);

    static bool showsTrack(bool isAvailable, const NowPlaying& current);
    static QString heading(bool isAvailable);
    static QString hint(bool isAvailable);

    bool showsTrack() const;
    FocusedScrubber* scrubber() const { return scrubber_; }
    QList<FocusedTransportButton*> transportButtons() const;
    QRectF tileFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void currentChanged();
    void relayout();
    void paintArtwork(QPainter& painter) const;
    void paintTexts(QPainter& painter) const;
    void paintEmptyState(QPainter& painter) const;
    const QPixmap& tilePicture(double dpr) const;
    const QPixmap& glowPicture() const;

    QPointer<NowPlayingManager> media_;
    NowPlaying current_;
    bool available_ = false;
    FocusedScrubber* scrubber_ = nullptr;
    FocusedTransportButton* previous_;
    FocusedTransportButton* playPause_;
    FocusedTransportButton* next_;
    mutable QPixmap tile_;
    mutable std::optional<qint64> tileToken_;
    mutable QPixmap glow_;
    mutable std::optional<qint64> glowToken_;
};

} // namespace quorvel
