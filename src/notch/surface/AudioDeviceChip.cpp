/*
 * Draws an output device as a capsule with a symbol and a name, and works as a button. Its size
 * comes from the same paddings and font that the painting uses, so the two must change together.
 * Pointer events only set the target of an animated hover value, and each frame of it repaints the
 * chip with colours mixed from that value. The device and the active state are fixed at
 * construction, so a change in either needs a new chip.
 */
#include "notch/surface/AudioDeviceChip.h"

#include "design/AccentPalette.h"
#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/SymbolPainter.h"
#include "preferences/AppSettings.h"
#include "services/ActivityDetectors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {

constexpr double kPaddingX = 9;
constexpr double kPaddingY = 4;
constexpr double kSpacing = 5;
constexpr double kSymbolSide = 14;

const QFont& nameFont()
{
    static const QFont font = notchFont(10, QFont::DemiBold);
    return font;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QColor accent()
{
    return accentColor(AppSettings::shared().accentHex());
}

} // namespace

AudioDeviceChip::AudioDeviceChip(const AudioOutputController::Device& device, bool isActive, QWidget* parent)
    : PressableButton(parent)
    , device_(device)
    , isActive_(isActive)
    , symbol_(ActivityDetectors::symbolForOutput(device.name))
{
    hover_.setOnFrame([this] { update(); });
    setToolTip(helpText(device.name, isActive));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The accent is read afresh at each paint, so a repaint is enough to pick up a new one.
    connect(&AppSettings::shared(), &AppSettings::accentHexChanged, this, [this] { update(); });
}

QString AudioDeviceChip::helpText(const QString& deviceName, bool isActive)
{
    if (isActive)
        return deviceName + QStringLiteral(" — currently playing here");
    return QStringLiteral("Send sound to ") + deviceName;
}

QColor AudioDeviceChip::foreground(bool isActive, const QColor& accent, double hover)
{
    if (isActive)
        return accent;
    // The clamp keeps an animation that overshoots from leaving the 0.7 to 1.0 range. Half way, at
    // 0.5, the opacity is 0.85.
    return white(0.7 + 0.3 * std::clamp(hover, 0.0, 1.0));
}

QColor AudioDeviceChip::background(bool isActive, const QColor& accent, double hover)
{
    if (isActive)
        return withAlpha(accent, 0.18);
    // Runs from 0.06 to 0.12 on the same clamped value, so the text and its capsule brighten
    // together.
    return white(0.06 + 0.06 * std::clamp(hover, 0.0, 1.0));
}

void AudioDeviceChip::setHovering(bool hovering)
{
    hover_.animateTo(hovering ? 1 : 0, HoverLift::animation(reduceMotion()));
}

void AudioDeviceChip::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void AudioDeviceChip::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

QSize AudioDeviceChip::sizeHint() const
{
    const QFontMetricsF metrics(nameFont());
    // A name 60 wide gives 18 + 14 + 5 + 60 = 97. Both sides are rounded up below, so that a
    // fraction of a pixel never cuts the name.
    const double width = kPaddingX * 2 + kSymbolSide + kSpacing + metrics.horizontalAdvance(device_.name);
    const double height = kPaddingY * 2 + std::max(kSymbolSide, lineHeight(nameFont()));
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

bool AudioDeviceChip::hitButton(const QPoint& pos) const
{
    // Only the capsule takes clicks, so the corners of the rectangle outside its round ends do not
    // react.
    return continuousCorners::capsule(rect()).contains(pos);
}

void AudioDeviceChip::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const QColor tint = accent();
    const double hover = hover_.value();
    painter.fillPath(continuousCorners::capsule(bounds), background(isActive_, tint, hover));
    const QColor text = foreground(isActive_, tint, hover);
    const QRectF symbolBox(bounds.left() + kPaddingX, bounds.center().y() - kSymbolSide / 2, kSymbolSide, kSymbolSide);
    drawSymbol(painter, symbolBox, symbol_, text);
    // Takes the width left after the paddings, symbol and gap. In bounds 97 wide from 0, the
    // symbol ends at 23 and the name gets 97 - 9 - 23 - 5 = 60, the width that `sizeHint`
    // measured.
    const QRectF nameBox(symbolBox.right() + kSpacing, bounds.top(), bounds.right() - kPaddingX - symbolBox.right() - kSpacing,
                         bounds.height());
    painter.setFont(nameFont());
    painter.setPen(text);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, device_.name);
}

} // namespace quorvel
