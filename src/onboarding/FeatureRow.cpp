/*
 * Lays out a tinted symbol beside two stacked texts and keeps the tint in step with the palette,
 * which may change after construction.
 */
#include "onboarding/FeatureRow.h"

#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"
#include "settings/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr double kSymbolSize = 15;
constexpr int kIconWidth = 24;
constexpr int kIconHeight = 22;
constexpr double kTitleSize = 13;
constexpr double kTextSize = 12;
} // namespace

FeatureRow::FeatureRow(const QString& symbol, const QString& title, const QString& text, int spacing,
                       int lineSpacing, QWidget* parent)
    : QWidget(parent)
    , icon_(new SymbolView(symbol, kSymbolSize, kIconWidth))
{
    // The fixed box gives the text the same left edge whatever the symbol's shape, so rows stacked
    // with equal spacing line up.
    icon_->setFixedSize(kIconWidth, kIconHeight);
    icon_->setTint(settingsStyle::accent(palette()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Top alignment keeps the symbol by the title when the text wraps to more lines.
    row->addWidget(icon_, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(lineSpacing);
    lines->addWidget(new SettingsText(title, settingsStyle::font(kTitleSize, QFont::DemiBold), SettingsText::Tone::primary));
    lines->addWidget(new SettingsText(text, settingsStyle::font(kTextSize), SettingsText::Tone::secondary));
    // The stretch hands the width left over by the icon to the texts.
    row->addLayout(lines, 1);
}

void FeatureRow::changeEvent(QEvent* event)
{
    // The accent arrives with the window's palette.
    if (event->type() == QEvent::PaletteChange)
        icon_->setTint(settingsStyle::accent(palette()));
    // The base class still has to see every change, the palette's included.
    QWidget::changeEvent(event);
}

} // namespace quorvel
