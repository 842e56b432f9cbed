/*
 * Builds the About page once, in the constructor, as four stacked sections: identity, updates,
 * links and quit. The builders for updates, links and quitting also record the controls that the
 * accessors hand out. User actions leave the page through two platform interfaces, the workspace
 * for opening a link and the shell for quitting, while the update checker is only passed on to its
 * row. Settings, accessibility preferences, shell and workspace are held by reference, so they
 * must outlive the page.
 */
#include "settings/AboutTab.h"

#include "design/SymbolName.h"
#include "foundation/ApplicationVersion.h"
#include "onboarding/ApplicationIcon.h"
#include "platform/ApplicationShell.h"
#include "platform/Workspace.h"
#include "preferences/AppSettings.h"
#include "settings/GlassButton.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"
#include "settings/SettingsToggleList.h"
#include "settings/SymbolView.h"
#include "settings/UpdateRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kIconSize = 54;
constexpr int kPadding = 12;
constexpr double kNameSize = 15;
constexpr double kCaptionSize = 11;
constexpr double kSentenceSize = 12;
constexpr double kLinkArrowSize = 11;

// Neither address ends in a slash, because links() adds its own separators. Both strings are built
// during static initialization, so links() must not be called from another file's static
// initializers.
const QString kWebsite = QStringLiteral("https://quorvel.app");
const QString kRepository = QStringLiteral("https://github.com/marlith/Quorvel");

} // namespace

AboutTab::AboutTab(AppSettings& settings, AccessibilityPreferences& a11y, UpdateChecker& updates,
                   platform::ApplicationShell& shell, platform::Workspace& workspace, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , a11y_(a11y)
    , shell_(shell)
    , workspace_(workspace)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(settingsStyle::pageSpacing);
    // The builders pass 0 to 3 to SettingsSection in this same order, so keep those numbers in
    // step when moving or inserting a section.
    layout->addWidget(identitySection());
    layout->addWidget(updatesSection(updates));
    layout->addWidget(linksSection());
    layout->addWidget(quitSection());
    // Takes up the spare height, so the sections stay together at the top.
    layout->addStretch(1);
}

QString AboutTab::version(const QString& buildVersion)
{
    // Only the empty string counts as unknown; other text passes unchanged, so "2.4" reads
    // "Version 2.4" on the page.
    return buildVersion.isEmpty() ? QStringLiteral("1.0") : buildVersion;
}

QList<AboutTab::Link> AboutTab::links()
{
    return {
        {QStringLiteral("Website"), "globe"_sym, QUrl(kWebsite + QLatin1Char('/'))},
        {QStringLiteral("What's new"), "sparkles"_sym, QUrl(kWebsite + QStringLiteral("/changelog"))},
        {QStringLiteral("Source on GitHub"), "chevron.left.forwardslash.chevron.right"_sym, QUrl(kRepository)},
        {QStringLiteral("Report an issue"), "exclamationmark.bubble"_sym, QUrl(kRepository + QStringLiteral("/issues/new"))},
    };
}

QWidget* AboutTab::identitySection()
{
    using namespace settingsStyle;
    auto* section = new SettingsSection(std::nullopt, 0, settings_, a11y_);
    auto* identity = new QWidget;
    auto* line = new QHBoxLayout(identity);
    line->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    line->setSpacing(kPadding);
    line->addWidget(new ApplicationIcon(kIconSize), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(new SettingsText(QStringLiteral("Quorvel"), settingsStyle::font(kNameSize, QFont::DemiBold), SettingsText::Tone::primary));
    names->addWidget(new SettingsText(QStringLiteral("Version ") + version(applicationVersion()), settingsStyle::font(kCaptionSize),
                                      SettingsText::Tone::secondary));
    // The stretch of 1 gives the names all the width the icon leaves. Joining the outer layout is
    // also what gives the two texts a parent widget.
    line->addLayout(names, 1);
    section->add(identity);

    auto* sentence = new SettingsText(QStringLiteral("A black notch at the top of the screen that opens into a small panel "
                                                     "for what is playing, your calendar, files, copies and a timer."),
                                      settingsStyle::font(kSentenceSize), SettingsText::Tone::secondary);
    auto* sentenceLine = new QHBoxLayout;
    // No top margin, because the identity row already leaves 12 below itself and a second 12 would
    // double the gap.
    sentenceLine->setContentsMargins(kPadding, 0, kPadding, kPadding);
    sentenceLine->addWidget(sentence);
    auto* sentenceBox = new QWidget;
    sentenceBox->setLayout(sentenceLine);
    section->add(sentenceBox);
    return section;
}

QWidget* AboutTab::updatesSection(UpdateChecker& updates)
{
    auto* section = new SettingsSection(QStringLiteral("Updates"), 1, settings_, a11y_);
    updateRow_ = new UpdateRow(updates, settings_);
    section->add(updateRow_);
    section->add(new SettingsDivider);
    // The binding hands the switch the getter, setter and change signal of one preference, so the
    // page keeps no copy of the value.
    section->add(new SettingsRow(
        QStringLiteral("Check automatically"), "clock.arrow.circlepath"_sym,
        QStringLiteral("Asks GitHub once a day whether a newer release exists. Sends nothing but a version number."),
        boundSwitch(Binding<bool>::of(&settings_, &AppSettings::checkForUpdates, &AppSettings::setCheckForUpdates,
                                      &AppSettings::checkForUpdatesChanged))));
    return section;
}

QWidget* AboutTab::linksSection()
{
    auto* section = new SettingsSection(QStringLiteral("Links"), 2, settings_, a11y_);
    for (const Link& link : links()) {
        // The list is empty only before the first row, so four links get three dividers. This
        // relies on the builder running once per page.
        if (!linkRows_.isEmpty())
            section->add(new SettingsDivider);
        auto* arrow = new SymbolView("arrow.up.forward"_sym, kLinkArrowSize);
        auto* row = new SettingsRow(link.title, link.symbol, std::nullopt, arrow);
        row->setHighlightsOnHover(true);
        // The URL is copied into the handler, because `link` refers to a temporary list that is
        // gone once the loop ends.
        row->setAction([this, url = link.url] { workspace_.openUrl(url); });
        row->setToolTip(link.url.toString());
        section->add(row);
        linkRows_.append(row);
    }
    return section;
}

QWidget* AboutTab::quitSection()
{
    auto* section = new SettingsSection(std::nullopt, 3, settings_, a11y_);
    quitButton_ = new GlassButton(QStringLiteral("Quit"), glassButtonStyle(settings_.useGlass()));
    // Takes the function itself and not its result, so that the look can be worked out again from
    // a new preference value.
    quitButton_->followGlass(settings_, glassButtonStyle);
    connect(quitButton_, &QAbstractButton::clicked, this, [this] { shell_.requestTermination(); });
    auto* row = new SettingsRow(QStringLiteral("Quit Quorvel"), "power"_sym,
                                QStringLiteral("The notch disappears until you launch it again."), quitButton_);
    // The row gets no action here, unlike the link rows: quitting is wired to the button alone.
    row->setHighlightsOnHover(true);
    section->add(row);
    return section;
}

} // namespace quorvel
