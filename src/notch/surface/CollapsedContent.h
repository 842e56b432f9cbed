#pragma once

#include "design/AnimatedValue.h"
#include "modules/BatteryBolt.h"
#include "notch/surface/WaveformGlyph.h"
#include "services/NowPlaying.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace quorvel {

class BatteryMonitor;
class NowPlayingManager;

// What fills the notch when it is collapsed or peeking for media: the artwork thumbnail left of the
// camera housing and the equaliser right of it during a media peek, and, on the drawn notch of a
// screen without one, a battery hint on the right. Nothing is drawn in the dead zone in the middle.
class CollapsedContent : public QObject {
    Q_OBJECT
public:
    enum class BatteryHint { none, charging, low };

    static constexpr double itemSpacing = 5;
    static constexpr double thumbnailSide = 15;
    static constexpr double thumbnailRadius = 4;
    static constexpr double lowBatteryLevel = 0.2;

    // Either model may be absent (before the services exist); its parts are then not drawn.
    CollapsedContent(NowPlayingManager* media, BatteryMonitor* battery, QObject* parent = nullptr);

    // Called whenever the content needs painting again.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    void setDeadZone(double deadZone);
    // The media peek shows the glyph and the thumbnail; their appearance follows `animation`.
    void setShowMediaGlyph(bool show, const Animation& animation);
    void setShowBattery(bool show);
    void setReduceMotion(bool reduceMotion);
    // On screen or not: the equaliser only bounces while its strip is shown.
    void setOnScreen(bool onScreen);

    // Paints into `rect`, the padded inside of the notch.
    void paint(QPainter& painter, const QRectF& rect) const;
    // What `paint` draws into `rect` lies within this; empty while it draws nothing.
    QRectF inkedArea(const QRectF& rect) const;

    // The hint beside the drawn notch: only with the preference on and no camera housing in the way.
    static BatteryHint batteryHint(bool showBattery, double deadZone, bool isCharging, bool isPresent, double level);
    static bool showsThumbnail(bool showMediaGlyph, const NowPlaying& current);
    // Where the thumbnail sits in `rect`, the padded inside of the notch.
    static QRectF thumbnailFrame(const QRectF& rect);
    // The equaliser in the artwork's colour, or white without one.
    static QColor waveformTint(const NowPlaying& current);
    // Each side's share of the width left beside the dead zone.
    static double sideWidth(double width, double deadZone);

    BatteryHint currentBatteryHint() const;
    // The playing media has a picture for the thumbnail.
    bool hasArtwork() const;
    // While the artwork morph carries the picture, the thumbnail's place stays empty.
    void setThumbnailHidden(bool hidden);
    bool isThumbnailHidden() const { return thumbnailHidden_; }
    const BatteryBolt& bolt() const { return bolt_; }

private:
    // The boxes `paint` fills, present only where it draws.
    struct Items {
        std::optional<QRectF> thumbnail;
        std::optional<QRectF> battery;
        std::optional<QRectF> glyph;
        BatteryHint hint = BatteryHint::none;
        double presence = 0;
    };
    Items items(const QRectF& rect) const;
    void observe();
    void mediaChanged();
    void changed() const;
    NowPlaying current() const;
    void paintThumbnail(QPainter& painter, const QRectF& box) const;
    void paintBatteryHint(QPainter& painter, const QRectF& box, BatteryHint hint) const;
    // The bolt breathes only while it is drawn; remembers the hint drawn.
    void followBolt();
    const QPixmap& thumbnail(const NowPlaying& current, double devicePixelRatio) const;

    QPointer<NowPlayingManager> media_;
    QPointer<BatteryMonitor> battery_;
    double deadZone_ = 0;
    bool showMediaGlyph_ = false;
    bool showBattery_ = false;
    bool reduceMotion_ = false;
    bool onScreen_ = false;
    bool thumbnailHidden_ = false;
    BatteryHint hintShown_ = BatteryHint::none;
    WaveformGlyph waveform_;
    BatteryBolt bolt_;
    AnimatedValue glyphPresence_;
    AnimatedValue artworkFade_;
    std::optional<qint64> artworkToken_;
    mutable QPixmap thumbnail_;
    mutable std::optional<qint64> thumbnailToken_;
    mutable QPixmap previousThumbnail_;
    std::function<void()> onChange_;
};

} // namespace quorvel
