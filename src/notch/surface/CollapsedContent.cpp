/*
 * Draws the strip inside the collapsed notch and tells its owner, through one change callback,
 * when to paint again. Media and battery signals, setters and animation frames can all lead to
 * that callback, and painting then reads the models afresh instead of keeping a copy of the media.
 * Painting and the inked-area query share one layout step, so the area reported follows what is
 * drawn. The scaled picture is made lazily during painting and kept, and when the media's artwork
 * token changes that kept picture becomes the old side of a cross-fade.
 */
#include "notch/surface/CollapsedContent.h"

#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "design/ContinuousCorners.h"
#include "services/BatteryMonitor.h"
#include "services/NowPlayingManager.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
// Also sizes the hint's square box, which is 3 larger: 11 + 3 = 14 on each side.
constexpr double kHintFontSize = 11;
constexpr double kArtworkResponse = 0.3;
// Appearing from almost nothing rather than from zero, so the scale stays invertible.
constexpr double kGlyphHiddenScale = 0.00001;
const QList<double> kBarHeights{5, 11, 7, 9};
constexpr double kBarRest = 3;
} // namespace

CollapsedContent::CollapsedContent(NowPlayingManager* media, BatteryMonitor* battery, QObject* parent)
    : QObject(parent)
    , media_(media)
    , battery_(battery)
    , waveform_(kBarHeights, kBarRest)
    , glyphPresence_(0)
    , artworkFade_(1)
{
    // Each animated part reports its own frames, so the strip is repainted while any of them moves
    // without a timer here.
    waveform_.setOnFrame([this] { changed(); });
    glyphPresence_.setOnFrame([this] { changed(); });
    artworkFade_.setOnFrame([this] { changed(); });
    bolt_.setOnFrame([this] { changed(); });
    observe();
    // Takes in media that was already there before the signals were connected. No change callback
    // is set yet, so this first call notifies nobody.
    mediaChanged();
}

void CollapsedContent::observe()
{
    if (media_) {
        connect(media_, &NowPlayingManager::currentChanged, this, [this] { mediaChanged(); });
        connect(media_, &NowPlayingManager::isPlayingChanged, this, [this] { mediaChanged(); });
    }
    if (battery_) {
        // The monitor republishes every reading of its periodic scan; the strip only draws the hint.
        auto hintMayHaveChanged = [this] {
            // Compares the resulting hint, not the reading: a level going from 0.60 to 0.55 stops
            // here, while 0.21 to 0.19 turns none into low and repaints.
            if (currentBatteryHint() == hintShown_)
                return;
            followBolt();
            changed();
        };
        connect(battery_, &BatteryMonitor::levelChanged, this, hintMayHaveChanged);
        connect(battery_, &BatteryMonitor::isChargingChanged, this, hintMayHaveChanged);
        connect(battery_, &BatteryMonitor::isPresentChanged, this, hintMayHaveChanged);
    }
}

NowPlaying CollapsedContent::current() const
{
    return media_ ? media_->current() : NowPlaying();
}

void CollapsedContent::mediaChanged()
{
    waveform_.setPlaying(media_ && media_->isPlaying(), reduceMotion_);
    const NowPlaying now = current();
    // The token stands for the picture, so a play or pause signal with the same token does not
    // restart the fade.
    if (now.artworkToken != artworkToken_) {
        // A new picture cross-fades over the old one.
        previousThumbnail_ = thumbnail_;
        // The old picture has to be saved before this point: thumbnail_ still holds the last one
        // painted, and the next paint replaces it with the new one.
        artworkToken_ = now.artworkToken;
        artworkFade_.jumpTo(0);
        artworkFade_.animateTo(1, Animation::spring(scaled(kArtworkResponse), 1.0));
    }
    changed();
}

void CollapsedContent::changed() const
{
    // Does nothing until the owner has set a callback.
    if (onChange_)
        onChange_();
}

void CollapsedContent::setDeadZone(double deadZone)
{
    if (deadZone == deadZone_)
        return;
    deadZone_ = deadZone;
    // The hint depends on the dead zone being exactly 0, so the bolt may have to start or stop
    // along with this change.
    followBolt();
    changed();
}

void CollapsedContent::setShowMediaGlyph(bool show, const Animation& animation)
{
    if (show == showMediaGlyph_)
        return;
    showMediaGlyph_ = show;
    // The flag flips at once but the drawing follows this value, so the glyph and thumbnail stay
    // visible while they fade out.
    glyphPresence_.animateTo(show ? 1 : 0, animation);
    changed();
}

void CollapsedContent::setShowBattery(bool show)
{
    if (show == showBattery_)
        return;
    showBattery_ = show;
    followBolt();
    changed();
}

void CollapsedContent::setReduceMotion(bool reduceMotion)
{
    reduceMotion_ = reduceMotion;
    waveform_.setPlaying(media_ && media_->isPlaying(), reduceMotion);
}

void CollapsedContent::setOnScreen(bool onScreen)
{
    onScreen_ = onScreen;
    // The equaliser's animating state is set here alone, from both flags as they are now, so
    // setShowMediaGlyph has to come before this call for a peek to bounce.
    waveform_.setAnimating(onScreen && showMediaGlyph_);
    followBolt();
}

void CollapsedContent::followBolt()
{
    // Remembered before the bolt is switched, as this is the value the battery signals compare
    // against to decide whether anything changed.
    hintShown_ = currentBatteryHint();
    bolt_.setOnScreen(onScreen_ && hintShown_ == BatteryHint::charging);
}

CollapsedContent::BatteryHint CollapsedContent::batteryHint(bool showBattery, double deadZone, bool isCharging,
                                                            bool isPresent, double level)
{
    if (!showBattery || deadZone != 0)
        return BatteryHint::none;
    // Charging wins over low: a battery at 0.1 on the charger shows the bolt. Off the charger,
    // 0.19 is low while exactly 0.2 gives no hint.
    if (isCharging)
        return BatteryHint::charging;
    if (isPresent && level < lowBatteryLevel)
        return BatteryHint::low;
    return BatteryHint::none;
}

bool CollapsedContent::showsThumbnail(bool showMediaGlyph, const NowPlaying& current)
{
    return showMediaGlyph && current.artwork.has_value() && !current.artwork->isNull();
}

QRectF CollapsedContent::thumbnailFrame(const QRectF& rect)
{
    // Left-aligned and centred vertically: in a rect 30 high starting at 0, the 15-wide square
    // begins at y = 15 - 7.5 = 7.5.
    return QRectF(rect.left(), rect.center().y() - thumbnailSide / 2, thumbnailSide, thumbnailSide);
}

bool CollapsedContent::hasArtwork() const
{
    // Passing true leaves the peek's state out of the answer, so it tells whether a picture exists
    // even while no thumbnail is shown.
    return showsThumbnail(true, current());
}

void CollapsedContent::setThumbnailHidden(bool hidden)
{
    if (hidden == thumbnailHidden_)
        return;
    thumbnailHidden_ = hidden;
    changed();
}

QColor CollapsedContent::waveformTint(const NowPlaying& current)
{
    return current.accent.value_or(QColor(Qt::white));
}

double CollapsedContent::sideWidth(double width, double deadZone)
{
    // A width of 200 around a dead zone of 120 leaves 40 on each side; a dead zone wider than the
    // strip gives 0 rather than a negative width.
    return std::max(0.0, (width - deadZone) / 2);
}

CollapsedContent::BatteryHint CollapsedContent::currentBatteryHint() const
{
    if (!battery_)
        return BatteryHint::none;
    return batteryHint(showBattery_, deadZone_, battery_->isCharging(), battery_->isPresent(), battery_->level());
}

// Requires now.artwork to hold a non-null image, which items() checks before it hands out a
// thumbnail box. The returned reference is to the cached pixmap, so its content changes with the
// next picture or pixel ratio.
const QPixmap& CollapsedContent::thumbnail(const NowPlaying& now, double devicePixelRatio) const
{
    // Scaled once per picture, not on every frame.
    if (thumbnailToken_ != now.artworkToken || thumbnail_.devicePixelRatio() != devicePixelRatio) {
        const int side = static_cast<int>(std::ceil(thumbnailSide * devicePixelRatio));
        // Fills the square and crops the excess evenly: at ratio 2 the side is 30, a 300 by 200
        // picture becomes 45 by 30, and the copy starts at x = 7.
        const QImage scaledImage = now.artwork->scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QImage cropped = scaledImage.copy((scaledImage.width() - side) / 2, (scaledImage.height() - side) / 2, side, side);
        thumbnail_ = QPixmap::fromImage(cropped);
        thumbnail_.setDevicePixelRatio(devicePixelRatio);
        thumbnailToken_ = now.artworkToken;
    }
    return thumbnail_;
}

CollapsedContent::Items CollapsedContent::items(const QRectF& rect) const
{
    Items items;
    const double side = sideWidth(rect.width(), deadZone_);
    const QRectF right(rect.right() - side, rect.top(), side, rect.height());
    const double middle = rect.center().y();
    // Clamped because a spring can overshoot, and the value is used as an opacity and a scale.
    items.presence = std::clamp(glyphPresence_.value(), 0.0, 1.0);
    const NowPlaying now = current();
    // Tests presence rather than showMediaGlyph_, which is already false while the peek fades out.
    if (items.presence > 0 && !thumbnailHidden_ && now.artwork && !now.artwork->isNull())
        items.thumbnail = thumbnailFrame(rect);
    // The right side is filled from its outer edge inwards. With a right edge at 200 the hint
    // spans 186 to 200, and the glyph then ends at 181, after the spacing of 5; without a hint it
    // ends at 200.
    double trailing = right.right();
    items.hint = currentBatteryHint();
    if (items.hint != BatteryHint::none) {
        items.battery = QRectF(trailing - kHintFontSize - 3, middle - (kHintFontSize + 3) / 2, kHintFontSize + 3, kHintFontSize + 3);
        trailing = items.battery->left() - itemSpacing;
    }
    if (items.presence > 0) {
        const QSizeF glyph = waveform_.size();
        items.glyph = QRectF(trailing - glyph.width(), middle - glyph.height() / 2, glyph.width(), glyph.height());
    }
    return items;
}

QRectF CollapsedContent::inkedArea(const QRectF& rect) const
{
    const Items drawn = items(rect);
    QRectF area;
    // A symbol's outline may reach a little past its box, and so may its antialiased edge.
    constexpr double kSymbolReach = 2;
    if (drawn.thumbnail)
        area |= *drawn.thumbnail;
    if (drawn.battery)
        area |= drawn.battery->adjusted(-kSymbolReach, -kSymbolReach, kSymbolReach, kSymbolReach);
    if (drawn.glyph) {
        // The bars stand centred on the box's middle, as tall as they are at the moment.
        const std::vector<double> heights = waveform_.barHeights();
        // Bars can be taller than the glyph's nominal box while bouncing, so the larger height
        // counts, spread evenly about the middle.
        const double tallest = std::max(drawn.glyph->height(), heights.empty() ? 0.0 : *std::max_element(heights.begin(), heights.end()));
        area |= QRectF(drawn.glyph->left(), drawn.glyph->center().y() - tallest / 2, drawn.glyph->width(), tallest);
    }
    return area;
}

void CollapsedContent::paint(QPainter& painter, const QRectF& rect) const
{
    const Items drawn = items(rect);
    if (drawn.thumbnail) {
        painter.save();
        // Multiplied into the painter's opacity, so a fade the caller has already set still
        // applies.
        painter.setOpacity(painter.opacity() * drawn.presence);
        paintThumbnail(painter, *drawn.thumbnail);
        painter.restore();
    }
    if (drawn.battery)
        paintBatteryHint(painter, *drawn.battery, drawn.hint);
    if (drawn.glyph) {
        const QRectF& box = *drawn.glyph;
        const double scale = kGlyphHiddenScale + (1 - kGlyphHiddenScale) * drawn.presence;
        painter.save();
        painter.setOpacity(painter.opacity() * drawn.presence);
        // Moving the origin to the box's centre and back makes the glyph grow from its middle
        // instead of from the strip's corner.
        painter.translate(box.center());
        painter.scale(scale, scale);
        painter.translate(-box.center());
        waveform_.paint(painter, box, waveformTint(current()));
        painter.restore();
    }
}

void CollapsedContent::paintThumbnail(QPainter& painter, const QRectF& box) const
{
    const NowPlaying now = current();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Intersecting keeps any clip the caller has set, where replacing it would let the picture
    // draw outside.
    painter.setClipPath(continuousCorners::roundedRect(box, thumbnailRadius), Qt::IntersectClip);
    const double fade = std::clamp(artworkFade_.value(), 0.0, 1.0);
    const double base = painter.opacity();
    // At a fade of 0.3 the old picture is drawn at 0.7 of the base opacity and the new one over it
    // at 0.3. The first picture has no predecessor and simply fades in.
    if (fade < 1 && !previousThumbnail_.isNull()) {
        painter.setOpacity(base * (1 - fade));
        painter.drawPixmap(box, previousThumbnail_, previousThumbnail_.rect());
    }
    painter.setOpacity(base * fade);
    const QPixmap& picture = thumbnail(now, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    painter.drawPixmap(box, picture, picture.rect());
    painter.restore();
}

void CollapsedContent::paintBatteryHint(QPainter& painter, const QRectF& box, BatteryHint hint) const
{
    // Called with a hint other than none, since the battery box exists only then, so the other
    // branch means low.
    if (hint == BatteryHint::charging)
        bolt_.paint(painter, box);
    else
        drawSymbol(painter, box, "battery.25percent"_sym, QColor(0xFF, 0x3B, 0x30));
}

} // namespace quorvel
