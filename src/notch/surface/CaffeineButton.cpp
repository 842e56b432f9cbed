/*
 * Shows whether the computer is being kept awake and switches that on a click. The click only asks
 * the controller to toggle; the symbol and tooltip change when the controller reports its new
 * state, so they also follow changes made elsewhere. Hover runs on two animated values, one for
 * brightness and one for size, and both are applied in `paintLabel`.
 */
#include "notch/surface/CaffeineButton.h"

#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/SymbolName.h"
#include "services/CaffeineController.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
constexpr double kGlyphSide = 15;
constexpr double kHitSide = 21;
} // namespace

CaffeineButton::CaffeineButton(CaffeineController& caffeine, const QColor& accent, QWidget* parent)
    : PressableButton(parent)
    , caffeine_(&caffeine)
    , accent_(accent)
    , glyph_(symbolName(caffeine.isActive()))
    , scale_(1)
{
    const auto repaint = [this] { update(); };
    glyph_.setOnFrame(repaint);
    hover_.setOnFrame(repaint);
    scale_.setOnFrame(repaint);
    setToolTip(helpText(caffeine.isActive()));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (caffeine_)
            caffeine_->toggle();
    });
    connect(&caffeine, &CaffeineController::isActiveChanged, this, &CaffeineButton::activeChanged);
}

QString CaffeineButton::symbolName(bool active)
{
    return active ? "cup.and.saucer.fill"_sym : "cup.and.saucer"_sym;
}

QString CaffeineButton::helpText(bool active)
{
    return active ? QStringLiteral("Let this computer sleep again") : QStringLiteral("Keep this computer awake");
}

QColor CaffeineButton::symbolColor(bool active, const QColor& accent, double hover)
{
    if (active)
        return accent;
    // At half hover the opacity is 0.55 + 0.45 × 0.5 = 0.775. The clamp keeps an overshooting
    // animation within the range.
    return white(restOpacity + (1 - restOpacity) * std::clamp(hover, 0.0, 1.0));
}

void CaffeineButton::setAccent(const QColor& accent)
{
    accent_ = accent;
    update();
}

void CaffeineButton::activeChanged(bool active)
{
    glyph_.replaceWith(symbolName(active));
    setToolTip(helpText(active));
    update();
}

void CaffeineButton::setHovering(bool hovering)
{
    const bool reduced = reduceMotion();
    const Animation change = HoverLift::animation(reduced);
    hover_.animateTo(hovering ? 1 : 0, change);
    // With reduced motion the cup keeps its size, and only its brightness answers the pointer.
    scale_.animateTo(hovering && !reduced ? hoverScale : 1, change);
}

void CaffeineButton::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void CaffeineButton::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

QSize CaffeineButton::sizeHint() const
{
    // Leaves room around the glyph: grown to 15 × 1.12 = 16.8, it still fits within 21.
    return QSize(static_cast<int>(kHitSide), static_cast<int>(kHitSide));
}

void CaffeineButton::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const QPointF c = bounds.center();
    // Scaling works from the origin, so the centre is moved there and back. Otherwise the cup
    // would slide away as it grows.
    painter.translate(c);
    painter.scale(scale_.value(), scale_.value());
    painter.translate(-c);
    const QRectF box(c.x() - kGlyphSide / 2, c.y() - kGlyphSide / 2, kGlyphSide, kGlyphSide);
    // If the controller is gone, the cup is drawn as inactive.
    const bool active = caffeine_ && caffeine_->isActive();
    glyph_.paint(painter, box, symbolColor(active, accent_, hover_.value()));
}

} // namespace quorvel
