/*
 * Draws a weather snapshot as a clickable capsule that fades and slides in and out as weather
 * comes and goes. The provider's change signal leads to one update step, which refreshes the kept
 * snapshot, the temperature text, the enabled state and the tooltip, then starts the animations.
 * Each animation frame asks for a repaint, and painting reads the values as they stand at that
 * moment. The kept snapshot outlives the provider's, so there is still something to draw during
 * the fade out.
 */
#include "notch/surface/WeatherPill.h"

#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/InkCache.h"
#include "design/MulticolorSymbol.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/Scaled.h"
#include "design/SymbolPainter.h"
#include "services/WeatherProvider.h"

#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {

constexpr double kPaddingX = 9;
constexpr double kPaddingY = 5;
constexpr double kSpacing = 5;
constexpr double kSymbolSide = 15;
constexpr double kRestOpacity = 0.08;
constexpr double kHoverOpacity = 0.16;
constexpr double kContentResponse = 0.3;
// The pill rises this far as it comes in (the system transition's blur is left out).
constexpr double kRise = 4;

// Measuring and drawing share this one font, so the width asked for in sizeHint matches the text
// painted.
const QFont& temperatureFont()
{
    static const QFont font = notchFont(12, QFont::DemiBold);
    return font;
}

} // namespace

WeatherPill::WeatherPill(WeatherProvider& weather, std::function<void()> onOpenForecast, QWidget* parent)
    : PressableButton(parent)
    , weather_(&weather)
    , shown_(weather.current())
    , highlight_(kRestOpacity)
    , presence_(weather.current() ? 1 : 0)
{
    const auto repaint = [this] { update(); };
    highlight_.setOnFrame(repaint);
    temperature_.setOnFrame(repaint);
    // Hiding waits for the fade out to end. The animation check matters because a pill that is
    // just coming in also starts at 0 and must not be hidden again.
    presence_.setOnFrame([this] {
        update();
        if (presence_.value() <= 0 && !presence_.isAnimating())
            hide();
    });
    connect(this, &QAbstractButton::clicked, this, [onOpenForecast = std::move(onOpenForecast)] {
        if (onOpenForecast)
            onOpenForecast();
    });
    connect(&weather, &WeatherProvider::currentChanged, this, [this] { snapshotChanged(); });
    if (shown_)
        temperature_.setText(WeatherSnapshot::format(shown_->temperatureC));
    setEnabled(hasForecast());
    setToolTip(shown_ ? helpText(*shown_) : QString());
    setVisible(shown_.has_value());
}

QString WeatherPill::helpText(const WeatherSnapshot& snapshot)
{
    if (snapshot.hourly.isEmpty())
        return snapshot.summary;
    return snapshot.summary + QStringLiteral(" — see the next few hours");
}

double WeatherPill::backgroundOpacity(bool hovering, bool hasForecast)
{
    return hovering && hasForecast ? kHoverOpacity : kRestOpacity;
}

bool WeatherPill::hasForecast() const
{
    return shown_ && !shown_->hourly.isEmpty();
}

void WeatherPill::snapshotChanged()
{
    // A provider that has been destroyed reads as no weather, so the pill leaves.
    const std::optional<WeatherSnapshot> now = weather_ ? weather_->current() : std::nullopt;
    const Animation change = Animation::spring(scaled(kContentResponse), 1.0);
    if (now) {
        const QString text = WeatherSnapshot::format(now->temperatureC);
        // Only a text that replaces an earlier one rolls; the first has nothing to roll from.
        if (shown_)
            temperature_.rollTo(text, change);
        else
            temperature_.setText(text);
        shown_ = now;
        show();
        presence_.animateTo(1, change);
    } else {
        // The last snapshot stays drawn while the pill leaves.
        presence_.animateTo(0, change);
    }
    setEnabled(now && !now->hourly.isEmpty());
    setToolTip(now ? helpText(*now) : QString());
    // `now` is tested as well because hasForecast() looks at the kept snapshot, which may still
    // hold hours after the weather is gone.
    highlight_.animateTo(backgroundOpacity(hovering_, now && hasForecast()), HoverLift::animation(reduceMotion()));
    updateGeometry();
    update();
}

void WeatherPill::setHovering(bool hovering)
{
    // Remembered so that a snapshot arriving under a resting pointer can pick the right highlight.
    hovering_ = hovering;
    highlight_.animateTo(backgroundOpacity(hovering, hasForecast()), HoverLift::animation(reduceMotion()));
}

void WeatherPill::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void WeatherPill::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

// Rounded up so nothing is cut: a text 22.4 wide gives 18 + 15 + 5 + 22.4 = 60.4, hence 61.
QSize WeatherPill::sizeHint() const
{
    const double textWidth = temperature_.width(temperatureFont());
    const double width = kPaddingX * 2 + kSymbolSide + kSpacing + textWidth;
    const double height = kPaddingY * 2 + std::max(kSymbolSide, lineHeight(temperatureFont()));
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

bool WeatherPill::hitButton(const QPoint& pos) const
{
    return continuousCorners::capsule(rect()).contains(pos);
}

void WeatherPill::paintEvent(QPaintEvent* event)
{
    // paintLabel dereferences the snapshot unchecked, so painting stops here without one.
    if (!shown_)
        return;
    PressableButton::paintEvent(event);
}

void WeatherPill::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const double presence = std::clamp(presence_.value(), 0.0, 1.0);
    painter.setOpacity(painter.opacity() * presence);
    // At presence 0.25 the pill is drawn 3 below its place, at a quarter of the painter's opacity.
    painter.translate(0, kRise * (1 - presence));
    InkCache::shared().fillPath(painter, continuousCorners::capsule(bounds), white(highlight_.value()));
    const QRectF symbolBox(bounds.left() + kPaddingX, bounds.center().y() - kSymbolSide / 2, kSymbolSide, kSymbolSide);
    drawSymbol(painter, symbolBox, shown_->symbolName, multicolorSymbolColor(shown_->symbolName));
    const QRectF textBox(symbolBox.right() + kSpacing, bounds.top(), temperature_.width(temperatureFont()),
                         bounds.height());
    temperature_.paint(painter, textBox, Qt::AlignLeft, temperatureFont(), Qt::white);
}

} // namespace quorvel
