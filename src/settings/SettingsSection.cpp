/*
 * Stacks an optional caption over a card that paints its own surface and holds the rows added
 * later. The card repaints whenever the glass transition reports a change and reads the current
 * amount as it paints, so it follows the preference without storing a copy. Rows go into the
 * card's own layout, apart from the outer one that holds caption and card.
 */
#include "settings/SettingsSection.h"

#include "design/GlassSurfaces.h"
#include "design/GlassTransition.h"
#include "preferences/AppSettings.h"
#include "settings/SettingsEntrance.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kCaptionGap = 6;
constexpr int kCaptionInset = 4;
constexpr double kCaptionSize = 11;
constexpr double kCaptionTracking = 0.6;

// The card itself: a panel surface that follows the glass preference.
class SettingsCard final : public QWidget {
public:
    SettingsCard(AppSettings& settings, QWidget* parent)
        : QWidget(parent)
        , glass_(GlassTransition::of(settings))
    {
        // With the card as context, the connection ends when the card is destroyed.
        connect(&glass_, &GlassTransition::changed, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        panelSurface(painter, QRectF(rect()), settingsStyle::cardRadius, glass_.amount(), palette());
    }

private:
    GlassTransition& glass_;
};

QFont captionFont()
{
    // Absolute spacing adds a fixed 0.6 pixels per character, whatever the font size.
    QFont font = settingsStyle::font(kCaptionSize, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kCaptionTracking);
    return font;
}
} // namespace

SettingsSection::SettingsSection(const std::optional<QString>& title, std::optional<int> index, AppSettings& settings,
                                 AccessibilityPreferences& a11y, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kCaptionGap);
    // Without a title no caption is created and caption() returns null, so callers must check it.
    if (title) {
        caption_ = new SettingsText(title->toUpper(), captionFont(), SettingsText::Tone::secondary, this);
        // A line of its own indents the caption by 4 without moving the card.
        auto* captionLine = new QHBoxLayout;
        captionLine->setContentsMargins(kCaptionInset, 0, 0, 0);
        captionLine->addWidget(caption_);
        layout->addLayout(captionLine);
    }
    card_ = new SettingsCard(settings, this);
    rows_ = new QVBoxLayout(card_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    layout->addWidget(card_);
    // The accessible name keeps the title's own case; only the drawn caption is upper-cased.
    setAccessibleName(title.value_or(QString()));
    entrance_ = new SettingsEntrance(this, index, a11y);
}

void SettingsSection::add(QWidget* row)
{
    rows_->addWidget(row);
}

} // namespace quorvel
