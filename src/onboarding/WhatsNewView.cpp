/*
 * Shows one release note as a scrolling page above a divider and a fixed footer. The constructor
 * calls notes(), which puts header() and items() into the scroll area, and then footer(). They
 * read entry_ and settings_, so these are set in the initializer list before any building starts.
 * The view does not close itself: Continue, or Return by way of it, runs onDismiss_, and the
 * changelog link is handed to the workspace.
 */
#include "onboarding/WhatsNewView.h"

#include "onboarding/FeatureRow.h"
#include "onboarding/SurfaceCard.h"
#include "platform/Workspace.h"
#include "preferences/AppSettings.h"
#include "settings/ButtonStyle.h"
#include "settings/GlassButton.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kSidePadding = 26;
constexpr int kBottomPadding = 20;
constexpr int kBlockSpacing = 18;
constexpr int kHeaderTop = 34;
constexpr int kHeaderSpacing = 6;
constexpr int kItemsPadding = 20;
constexpr int kItemSpacing = 16;
constexpr double kItemsRadius = 14;
constexpr int kFooterSide = 24;
constexpr int kFooterVertical = 14;

SettingsText* centredText(const QString& text, const QFont& font, SettingsText::Tone tone)
{
    auto* label = new SettingsText(text, font, tone);
    label->setHorizontalAlignment(Qt::AlignHCenter);
    return label;
}
} // namespace

WhatsNewView::WhatsNewView(AppSettings& settings, platform::Workspace& workspace, WhatsNew::Entry entry,
                           std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , workspace_(workspace)
    , entry_(std::move(entry))
    , onDismiss_(std::move(onDismiss))
{
    // From here on only entry_ holds the note; the parameter `entry` has been moved from.
    setFixedSize(contentSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The notes take the spare height and scroll within it, so the footer stays in sight however
    // long the note is.
    column->addWidget(notes(), 1);
    column->addWidget(new SettingsDivider);
    column->addWidget(footer());
}

QUrl WhatsNewView::changelog()
{
    return QUrl(QStringLiteral("https://quorvel.app/changelog"));
}

QWidget* WhatsNewView::notes()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(kSidePadding, 0, kSidePadding, kBottomPadding);
    column->setSpacing(kBlockSpacing);
    column->addWidget(header());
    column->addWidget(items());
    // Takes up the spare height when a short note does not fill the viewport, keeping the header
    // and card at the top.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fits the page to the viewport's width, so long text wraps. The horizontal bar is off, so a
    // wider page could not be reached by one.
    scroll->setWidgetResizable(true);
    // The window's background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    scroll->setWidget(inner);
    return scroll;
}

QWidget* WhatsNewView::header()
{
    auto* header = new QWidget;
    auto* lines = new QVBoxLayout(header);
    lines->setContentsMargins(0, kHeaderTop, 0, 0);
    lines->setSpacing(kHeaderSpacing);
    QFont caption = settingsStyle::font(12, QFont::DemiBold);
    // Changes only how the text is drawn; the string itself keeps its normal case.
    caption.setCapitalization(QFont::AllUppercase);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    lines->addWidget(centredText(QStringLiteral("What's new in Quorvel"), caption, SettingsText::Tone::secondary));
    lines->addWidget(centredText(entry_.headline, settingsStyle::font(22, QFont::DemiBold), SettingsText::Tone::primary));
    // This is the version of the note, which can be older than the running one: 0.8.6 would show
    // "Version 0.8.5".
    lines->addWidget(centredText(QStringLiteral("Version ") + entry_.version, settingsStyle::font(12), SettingsText::Tone::secondary));
    return header;
}

QWidget* WhatsNewView::items()
{
    auto* card = new SurfaceCard(settings_, kItemsRadius);
    // Replaces the zero margins and spacing that SurfaceCard gives its column. The padding remains
    // even if the note has no items.
    card->column()->setContentsMargins(kItemsPadding, kItemsPadding, kItemsPadding, kItemsPadding);
    card->column()->setSpacing(kItemSpacing);
    for (const WhatsNew::Item& item : entry_.items)
        card->column()->addWidget(new FeatureRow(item.symbol, item.title, item.detail, 13, 3));
    return card;
}

QWidget* WhatsNewView::footer()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(kFooterSide, kFooterVertical, kFooterSide, kFooterVertical);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">Full changelog</a>").arg(changelog().toString()));
    link->setFont(settingsStyle::font(12));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel emits this signal only while it is not set to open external links itself, which is
    // its default; turning that on would bypass the workspace.
    connect(link, &QLabel::linkActivated, this, [this](const QString& url) { workspace_.openUrl(QUrl(url)); });
    row->addWidget(link);
    row->addStretch(1);
    continueButton_ = new GlassButton(QStringLiteral("Continue"), glassProminentButtonStyle(settings_.useGlass()));
    continueButton_->followGlass(settings_, &glassProminentButtonStyle);
    connect(continueButton_, &QAbstractButton::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function would throw.
        if (onDismiss_)
            onDismiss_();
    });
    row->addWidget(continueButton_);
    return footer;
}

void WhatsNewView::keyPressEvent(QKeyEvent* event)
{
    // "Continue" is the window's default action.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Clicking the button runs the same handler as the mouse does, so there is one way to
        // dismiss the view.
        continueButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quorvel
