/*
 * Draws a text button whose look is either fixed or follows the glass preference. paintLabel
 * layers the picture: the surface, or a blend of two surfaces during a transition, then the text,
 * then the focus ring. Without a call to followGlass there is no transition to watch, and the look
 * from the constructor or setLook alone decides.
 */
#include "settings/GlassButton.h"

#include "design/ContinuousCorners.h"
#include "design/GlassSurfaces.h"
#include "design/GlassTransition.h"
#include "preferences/AppSettings.h"
#include "settings/SettingsStyle.h"

#include <QFocusEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kHeight = 22;
constexpr int kPaddingX = 10;
constexpr double kTextSize = 12;
constexpr double kBorderedRadius = 6;

bool isProminent(ButtonLook look)
{
    return look == ButtonLook::glassProminent || look == ButtonLook::borderedProminent;
}

bool isGlass(ButtonLook look)
{
    return look == ButtonLook::glass || look == ButtonLook::glassProminent;
}
} // namespace

GlassButton::GlassButton(const QString& text, ButtonLook look, QWidget* parent)
    : PressableButton(parent)
    , look_(look)
{
    setText(text);
    setAccessibleName(text);
    setFont(settingsStyle::font(kTextSize, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GlassButton::setLook(ButtonLook look)
{
    if (look_ == look)
        return;
    look_ = look;
    update();
}

// Call this once per button, since each call adds its own connections. The transition and the
// style function are set together, because paintLabel calls the style whenever a transition is
// running.
void GlassButton::followGlass(AppSettings& settings, ButtonLook (*style)(bool))
{
    setLook(style(settings.useGlass()));
    connect(&settings, &AppSettings::useGlassChanged, this, [this, style](bool glass) { setLook(style(glass)); });
    glass_ = &GlassTransition::of(settings);
    style_ = style;
    connect(glass_, &GlassTransition::changed, this, qOverload<>(&QWidget::update));
}

QSize GlassButton::sizeHint() const
{
    // A text 40 wide gives 60 by 22, and the fixed size policy makes the layout keep to it.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPaddingX, kHeight};
}

void GlassButton::changeEvent(QEvent* event)
{
    // A disabled button is painted fainter, so the change needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    PressableButton::changeEvent(event);
}

void GlassButton::keyPressEvent(QKeyEvent* event)
{
    // QAbstractButton handles Space itself but not Return or Enter, so these are added here.
    // animateClick shows the button pressed before it emits clicked.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    PressableButton::keyPressEvent(event);
}

void GlassButton::paintLabel(QPainter& painter, const QRectF& bounds)
{
    using namespace settingsStyle;
    // Multiplying keeps any opacity the caller has set: 0.8 becomes 0.36.
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.45);
    // The half-pixel inset lets a 1-wide border fall on whole pixels inside the bounds.
    const QRectF body = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette& colours = palette();
    const bool prominent = isProminent(look_);
    if (glass_ && glass_->isChanging()) {
        const double base = painter.opacity();
        // The clamp keeps both opacities valid if the animation overshoots. At 0.25 the plain look
        // is drawn at 75% and the glass look at 25% of the base, which is restored before the text
        // is drawn.
        const double amount = std::clamp(glass_->amount(), 0.0, 1.0);
        painter.setOpacity(base * (1 - amount));
        paintSurface(painter, body, style_(false));
        painter.setOpacity(base * amount);
        paintSurface(painter, body, style_(true));
        painter.setOpacity(base);
    } else {
        paintSurface(painter, body, look_);
    }
    painter.setPen(prominent ? QColor(Qt::white) : primary(colours));
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter, text());
    // The ring follows the outline: half the height for a capsule, 11 at a height of 22, else the
    // bordered radius.
    if (focusRing_.shows(*this))
        drawFocusRing(painter, bounds, isGlass(look_) ? bounds.height() / 2 : kBorderedRadius, colours);
}

void GlassButton::paintSurface(QPainter& painter, const QRectF& body, ButtonLook look) const
{
    using namespace settingsStyle;
    const QPalette& colours = palette();
    const bool prominent = isProminent(look);
    if (isGlass(look)) {
        capsuleSurface(painter, body, 1, true, colours, {underMouse(), isDown()});
        if (prominent)
            painter.fillPath(continuousCorners::capsule(body), withOpacity(accent(colours), 0.85));
        return;
    }
    const QPainterPath outline = continuousCorners::roundedRect(body, kBorderedRadius);
    if (prominent) {
        painter.fillPath(outline, isDown() ? accent(colours).darker(115) : accent(colours));
    } else {
        painter.fillPath(outline, isDown() ? colours.color(QPalette::Button).darker(110) : colours.color(QPalette::Button));
        painter.setPen(QPen(withOpacity(primary(colours), 0.18), 1));
        painter.drawPath(outline);
    }
}

void GlassButton::focusInEvent(QFocusEvent* event)
{
    focusRing_.focusIn(event->reason());
    PressableButton::focusInEvent(event);
}

} // namespace quorvel
