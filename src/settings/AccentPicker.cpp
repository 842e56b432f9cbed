/*
 * Turns the bound accent text into a selection among the swatches and the well, and the user's
 * picks back into text. The binding holds the only truth: a pick just writes to it, and its change
 * notification runs refresh(), which works out the selection again. The well's colour is loaded
 * from the binding only when the picker is shown, so clicking a swatch leaves it as it was.
 */
#include "settings/AccentPicker.h"

#include "design/ColorText.h"
#include "settings/ColorWell.h"
#include "settings/SettingsStyle.h"
#include "settings/SwatchButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int kSpacing = 8;
constexpr double kRingGap = 3;
constexpr double kRingWidth = 2;
constexpr double kRingOpacity = 0.9;

QColor platformAccent()
{
    return QApplication::palette().color(QPalette::Highlight);
}
} // namespace

AccentPicker::AccentPicker(const Binding<QString>& hex, QWidget* parent)
    : QWidget(parent)
    , hex_(hex)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    for (const AccentPalette::Swatch& swatch : AccentPalette::swatches()) {
        SwatchButton* button = swatchButton(swatch);
        layout->addWidget(button, 0, Qt::AlignVCenter);
        swatches_.append(button);
    }
    well_ = new ColorWell(this);
    well_->setAccessibleName(QStringLiteral("Custom colour"));
    well_->setToolTip(QStringLiteral("Custom colour"));
    // Stands in until the first showEvent loads the stored accent.
    well_->setColor(platformAccent());
    layout->addWidget(well_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    connect(well_, &ColorWell::colorChosen, this, [this](const QColor& color) { customColorChanged(color); });
    hex_.observe(this, [this] { refresh(); });
    // Observing reports later changes only, so the first selection needs its own call.
    refresh();
}

SwatchButton* AccentPicker::swatchButton(const AccentPalette::Swatch& swatch)
{
    auto* button = new SwatchButton(swatch, this);
    connect(button, &QAbstractButton::clicked, this, [this, text = swatch.hex] { hex_.set(text); });
    return button;
}

int AccentPicker::selectedSwatch(const QString& hex)
{
    const QList<AccentPalette::Swatch> swatches = AccentPalette::swatches();
    for (int i = 0; i < swatches.size(); ++i)
        if (swatches.at(i).hex.compare(hex, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool AccentPicker::isCustom(const QString& hex)
{
    return selectedSwatch(hex) < 0;
}

bool AccentPicker::isCustom() const
{
    return isCustom(hex_.get());
}

QColor AccentPicker::customColor() const
{
    return well_->color();
}

bool AccentPicker::ringShown(int index) const
{
    if (index < 0)
        return isCustom();
    return index < swatches_.size() && swatches_.at(index)->isSelected();
}

void AccentPicker::refresh()
{
    const int selected = selectedSwatch(hex_.get());
    // Without a match `selected` is -1, which equals no index, so every swatch is cleared.
    for (int i = 0; i < swatches_.size(); ++i)
        swatches_.at(i)->setSelected(i == selected, isVisible());
    // The well's ring is painted by this widget, so it needs a repaint of its own.
    update();
}

void AccentPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QString stored = hex_.get();
    const std::optional<QColor> parsed = colorFromHex(stored);
    const QColor shown = parsed.value_or(platformAccent());
    if (shown == well_->color())
        return;
    well_->setColor(shown);
    // Showing the picker counts as a change of the well, so a parseable accent comes back in the
    // well's own upper-case form.
    if (parsed)
        customColorChanged(shown);
}

void AccentPicker::customColorChanged(const QColor& color)
{
    const QString text = hexString(color);
    // This comparison minds letter case, unlike selectedSwatch(): "#aabbcc" is rewritten as
    // "#AABBCC", while identical text causes no write.
    if (text != hex_.get())
        hex_.set(text);
}

void AccentPicker::paintEvent(QPaintEvent*)
{
    if (!isCustom())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = kRingWidth / 2;
    // The pen straddles its path, so half its width is taken off the gap: the path runs 3 - 1 = 2
    // outside the well and the stroke covers 1 to 3.
    const QRectF ring = QRectF(well_->geometry()).adjusted(-kRingGap + half, -kRingGap + half, kRingGap - half, kRingGap - half);
    painter.setPen(QPen(settingsStyle::withOpacity(settingsStyle::primary(palette()), kRingOpacity), kRingWidth));
    painter.drawEllipse(ring);
}

} // namespace quorvel
