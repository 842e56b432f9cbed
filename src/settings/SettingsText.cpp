/*
 * Measures and draws wrapped text with the same font, flags and alignment, so the height a layout
 * is given fits what is painted. Changing the text asks for a new layout, while tone, dimming and
 * alignment only repaint. The colour is worked out from the palette at each paint.
 */
#include "settings/SettingsText.h"

#include "settings/SettingsStyle.h"

#include <QPainter>

#include <climits>

namespace quorvel {

namespace {
constexpr int kNarrowest = 60;
constexpr int kFlags = Qt::TextWordWrap | Qt::AlignTop;
} // namespace

SettingsText::SettingsText(const QString& text, const QFont& font, Tone tone, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , tone_(tone)
{
    setFont(font);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SettingsText::setText(const QString& text)
{
    // An unchanged text returns early, which spares the layout a needless pass.
    if (text_ == text)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void SettingsText::setTone(Tone tone)
{
    tone_ = tone;
    update();
}

void SettingsText::setDimmed(bool dimmed)
{
    dimmed_ = dimmed;
    update();
}

int SettingsText::heightForWidth(int width) const
{
    // The very tall rectangle leaves the height open, and a width below 1 is raised to 1.
    return fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), INT_MAX / 2), kFlags | horizontalAlignment_, text_).height();
}

QSize SettingsText::sizeHint() const
{
    // The extra pixel gives the line some slack, so it does not wrap at its own natural width.
    const int width = fontMetrics().horizontalAdvance(text_) + 1;
    return {width, heightForWidth(width)};
}

// The height a layout asks for comes from heightForWidth; the minimum only keeps one line.
QSize SettingsText::minimumSizeHint() const
{
    // Text 40 pixels wide keeps 40 as its minimum, while text of 200 may be squeezed to 60 and
    // wraps.
    return {std::min(sizeHint().width(), kNarrowest), fontMetrics().height()};
}

QColor SettingsText::color() const
{
    using namespace settingsStyle;
    QColor result;
    switch (tone_) {
    case Tone::primary:
        result = primary(palette());
        break;
    case Tone::secondary:
        result = secondary(palette());
        break;
    case Tone::warning:
        result = orange();
        break;
    }
    return dimmed_ ? withOpacity(result, 0.5) : result;
}

void SettingsText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(color());
    painter.setFont(font());
    painter.drawText(rect(), kFlags | horizontalAlignment_, text_);
}

void SettingsText::setHorizontalAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped, because kFlags already pins the text to the top.
    horizontalAlignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

} // namespace quorvel
