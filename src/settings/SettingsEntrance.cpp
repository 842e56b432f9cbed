/*
 * Brings a card in by fading and shifting its rendered image, which leaves its layout alone. An
 * event filter catches the target's Show events and runs appear(), which resets progress_,
 * installs a graphics effect and starts the spring. Each frame asks the effect to redraw, and the
 * effect reads opacity() and offset() back from this object. When the spring has settled, the
 * effect is removed.
 */
#include "settings/SettingsEntrance.h"

#include "design/AccessibilityPreferences.h"
#include "design/Scaled.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QWidget>

namespace quorvel {

namespace {
constexpr double kResponse = 0.34;
constexpr double kDamping = 0.5;

// Draws the card faded and shifted while it arrives; removed once it is in place, so a card at rest
// costs nothing extra to draw.
class EntranceEffect final : public QGraphicsEffect {
public:
    explicit EntranceEffect(const SettingsEntrance& entrance) : entrance_(entrance) {}

protected:
    // Room is needed on both sides: the card starts 6 below its place, and a spring that passes 1
    // lifts it above. At a progress of 1.1 the offset is 6 × (1 - 1.1) = -0.6.
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        return rect.adjusted(0, -SettingsEntrance::hiddenOffset, 0, SettingsEntrance::hiddenOffset);
    }

    void draw(QPainter* painter) override
    {
        QPoint origin;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin);
        painter->save();
        painter->setOpacity(entrance_.opacity());
        painter->drawPixmap(origin + QPointF(0, entrance_.offset()), pixmap);
        painter->restore();
    }

private:
    const SettingsEntrance& entrance_;
};
} // namespace

SettingsEntrance::SettingsEntrance(QWidget* target, std::optional<int> index, AccessibilityPreferences& a11y)
    : QObject(target)
    , target_(target)
    , index_(index)
    , a11y_(a11y)
{
    progress_.setOnFrame([this] { frame(); });
    target->installEventFilter(this);
    // Installed before the first paint, so a card that will spring in doesn't flash up at full
    // opacity first.
    if (isHidden())
        setEffectInstalled(true);
}

SettingsEntrance::~SettingsEntrance() = default;

std::optional<Animation> SettingsEntrance::animation(std::optional<int> index, bool reduceMotion)
{
    if (!index || reduceMotion)
        return std::nullopt;
    // The delay grows with the index: card 3 waits 3 × 0.035 = 0.105 s.
    return Animation::spring(scaled(kResponse), kDamping).withDelay(*index * staggerSeconds);
}

bool SettingsEntrance::isHidden() const
{
    return !arrived_ && !a11y_.reduceMotion() && index_.has_value();
}

double SettingsEntrance::opacity() const
{
    if (!index_ || a11y_.reduceMotion())
        return 1;
    // Clamped because the underdamped spring passes 1. offset() keeps the overshoot, which is what
    // makes the bounce visible.
    return std::clamp(progress_.value(), 0.0, 1.0);
}

double SettingsEntrance::offset() const
{
    if (!index_ || a11y_.reduceMotion())
        return 0;
    return hiddenOffset * (1 - progress_.value());
}

bool SettingsEntrance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_ && event->type() == QEvent::Show)
        appear();
    return QObject::eventFilter(watched, event);
}

void SettingsEntrance::appear()
{
    const std::optional<Animation> spring = animation(index_, a11y_.reduceMotion());
    if (!spring) {
        arrived_ = true;
        progress_.jumpTo(1);
        setEffectInstalled(false);
        return;
    }
    arrived_ = false;
    progress_.jumpTo(0);
    setEffectInstalled(true);
    // Set when the spring starts and not when it ends, so arrived() can be true while the card is
    // still moving.
    arrived_ = true;
    progress_.animateTo(1, *spring);
    // An animation that is over at once may bring no further frame, so the effect is removed here
    // as well.
    if (!progress_.isAnimating())
        setEffectInstalled(false);
}

void SettingsEntrance::frame()
{
    if (!target_)
        return;
    // The value alone is not enough, since the spring can cross 1 and swing back before it rests.
    if (!progress_.isAnimating() && progress_.value() >= 1) {
        setEffectInstalled(false);
        return;
    }
    if (QGraphicsEffect* effect = target_->graphicsEffect())
        effect->update();
}

void SettingsEntrance::setEffectInstalled(bool installed)
{
    if (!target_)
        return;
    // Any effect on the target is taken for this one, so the card must not be given another: it
    // would be deleted on arrival.
    const bool present = target_->graphicsEffect() != nullptr;
    if (installed && !present)
        target_->setGraphicsEffect(new EntranceEffect(*this));
    else if (!installed && present)
        target_->setGraphicsEffect(nullptr);
}

} // namespace quorvel
