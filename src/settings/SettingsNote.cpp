/*
 * Lays out a symbol beside a text and lets the tone, fixed at construction, choose both the glyph
 * and the colour. Later changes go through setText, which updates the accessible name along with
 * the visible text, so assistive technology reads what is on screen.
 */
#include "settings/SettingsNote.h"

#include "design/SymbolName.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"
#include "settings/SymbolView.h"

#include <QHBoxLayout>

namespace quorvel {

namespace {
constexpr double kSize = 11;
} // namespace

QString SettingsNote::symbol(Tone tone)
{
    return tone == Tone::warning ? "exclamationmark.triangle.fill"_sym : "info.circle"_sym;
}

SettingsNote::SettingsNote(const QString& text, Tone tone, QWidget* parent)
    : QWidget(parent)
    , tone_(tone)
{
    using namespace settingsStyle;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(rowInsetX, rowInsetY, rowInsetX, rowInsetY);
    layout->setSpacing(gap);
    icon_ = new SymbolView(symbol(tone), kSize, iconColumn, this);
    // An info note sets no tint and keeps the symbol view's own colour.
    if (tone == Tone::warning)
        icon_->setTint(orange());
    // Top alignment keeps the symbol beside the first line when the text wraps.
    layout->addWidget(icon_, 0, Qt::AlignTop);
    text_ = new SettingsText(text, settingsStyle::font(kSize), tone == Tone::warning ? SettingsText::Tone::warning : SettingsText::Tone::secondary,
                             this);
    layout->addWidget(text_, 1);
    setAccessibleName(text);
}

QString SettingsNote::text() const
{
    return text_->text();
}

void SettingsNote::setText(const QString& text)
{
    text_->setText(text);
    setAccessibleName(text);
}

QString SettingsNote::symbol() const
{
    return symbol(tone_);
}

} // namespace quorvel
