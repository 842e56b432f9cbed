/*
 * Builds one settings page as a column of sections and keeps its shortcut part in step with the
 * stored preferences and with HotKeyManager's standing. The section builders run once, from the
 * constructor, and store pointers to the widgets that later updates need. Changes of the
 * shortcut's switch, combination or standing all end in refreshShortcut, which reads the current
 * state afresh, so the order in which these signals arrive does not matter. The static text
 * functions touch no widget and can be called without a page. Settings, shortcut manager and
 * accessibility preferences are held by reference and must outlive the page.
 */
#include "settings/GeneralTab.h"

#include "design/SymbolName.h"
#include "design/AccessibilityPreferences.h"
#include "notch/HotKeyManager.h"
#include "preferences/AppSettings.h"
#include "settings/GlassButton.h"
#include "settings/MenuPicker.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsNote.h"
#include "settings/SettingsReveal.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsSliderRow.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsToggleList.h"

#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

namespace {
constexpr int kPickerWidth = 130;
constexpr double kLabelLimit = 1e9; // beyond any offset the slider stores
} // namespace

GeneralTab::GeneralTab(AppSettings& settings, HotKeyManager& hotKeys, AccessibilityPreferences& a11y,
                       std::function<void()> onReposition, std::function<void()> onShowWelcome, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , hotKeys_(hotKeys)
    , a11y_(a11y)
    , onReposition_(std::move(onReposition))
    , onShowWelcome_(std::move(onShowWelcome))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(settingsStyle::pageSpacing);
    // The sections are added in the order of the numbers 0 to 3 that their builders pass to
    // SettingsSection, so moving one here puts its number out of order.
    layout->addWidget(startupSection());
    layout->addWidget(shortcutSection());
    layout->addWidget(placementSection());
    layout->addWidget(onboardingSection());
    // The stretch takes up spare height, which keeps the sections together at the top.
    layout->addStretch(1);
}

// The switch has no default, so a compiler with switch warnings points here when a combination is
// added.
std::optional<QString> GeneralTab::combinationHint(HotKeyCombo combo)
{
    switch (combo) {
    case HotKeyCombo::optionSpace:
        return QStringLiteral("Often taken by Spotlight alternatives.");
    case HotKeyCombo::controlSpace:
        return QStringLiteral("The desktop often uses this for input sources.");
    case HotKeyCombo::controlOptionN:
    case HotKeyCombo::controlOptionSpace:
        break;
    }
    return std::nullopt;
}

// This text also serves as filler while no warning applies, see refreshShortcut, so it has to read
// well for every combination.
QString GeneralTab::conflictWarning(HotKeyCombo combo)
{
    return QStringLiteral("Another app is already using ") + hotKeyCombo::label(combo)
        + QStringLiteral(". Pick a different combination.");
}

// Only a refusal depends on the combination; without global shortcuts no other choice would help,
// so that text names none. A pending registration gives no warning until its outcome is known.
std::optional<QString> GeneralTab::shortcutWarning(HotKeyCombo combo, HotKeyManager::Standing standing)
{
    switch (standing) {
    case HotKeyManager::Standing::refused:
        return conflictWarning(combo);
    case HotKeyManager::Standing::unavailable:
        return QStringLiteral("This desktop session offers no global shortcut. Open the panel by pointing at the notch.");
    case HotKeyManager::Standing::off:
    case HotKeyManager::Standing::pending:
    case HotKeyManager::Standing::registered:
        break;
    }
    return std::nullopt;
}

QString GeneralTab::offsetLabel(double offset)
{
    // The checks come before the cast because converting NaN, infinity or a value outside qint64
    // is undefined. So -37.8 reads "-37 pt", -0.4 reads "0 pt" without a minus sign, 1e12 stops at
    // 1000000000, and NaN reads "0 pt".
    const double whole = std::isfinite(offset) ? std::trunc(std::clamp(offset, -kLabelLimit, kLabelLimit)) : 0;
    return QString::number(static_cast<qint64>(whole)) + QStringLiteral(" pt");
}

GlassButton* GeneralTab::button(const QString& title, std::function<void()> action)
{
    auto* result = new GlassButton(title, glassButtonStyle(settings_.useGlass()));
    result->followGlass(settings_, glassButtonStyle);
    // Calling an empty std::function throws, so a button without an action ignores the click. The
    // lambda holds its own copy of the action; assigning the member it came from later would not
    // reach the button.
    connect(result, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return result;
}

QWidget* GeneralTab::startupSection()
{
    auto* section = new SettingsSection(QStringLiteral("Startup"), 0, settings_, a11y_);
    section->add(new SettingsRow(
        QStringLiteral("Open at login"), "power"_sym,
        QStringLiteral("Quorvel starts with your computer and stays out of the taskbar."),
        boundSwitch(Binding<bool>::of(&settings_, &AppSettings::launchAtLogin, &AppSettings::setLaunchAtLogin,
                                      &AppSettings::launchAtLoginChanged))));
    return section;
}

QWidget* GeneralTab::shortcutSection()
{
    auto* section = new SettingsSection(QStringLiteral("Opening the panel"), 1, settings_, a11y_);
    section->add(new SettingsRow(
        QStringLiteral("Keyboard shortcut"), "keyboard"_sym,
        QStringLiteral("Opens and closes the panel from anywhere, and keeps it open until you press it again."),
        boundSwitch(Binding<bool>::of(&settings_, &AppSettings::hotKeyEnabled, &AppSettings::setHotKeyEnabled,
                                      &AppSettings::hotKeyEnabledChanged))));
    // The divider, the picker row and the warning's own reveal all sit inside this reveal, so
    // switching the shortcut off folds them together.
    combination_ = new SettingsReveal;
    combination_->add(new SettingsDivider);

    QStringList labels;
    // The labels follow allCases(), which makes a picker index a position in that list. The
    // handler below and refreshShortcut rely on the same order.
    for (HotKeyCombo combo : hotKeyCombo::allCases())
        labels.append(hotKeyCombo::label(combo));
    combinationPicker_ = new MenuPicker(labels);
    combinationPicker_->setFixedWidth(kPickerWidth);
    // QComboBox emits activated only for a choice by the user, so the setCurrentIndex call in
    // refreshShortcut does not write back to the settings.
    connect(combinationPicker_, &QComboBox::activated, this, [this](int index) {
        const QList<HotKeyCombo> cases = hotKeyCombo::allCases();
        if (index >= 0 && index < cases.size())
            settings_.setHotKeyCombo(cases.at(index));
    });
    // The row starts without a description and the note below without text; refreshShortcut fills
    // in both before this method returns.
    combinationRow_ = new SettingsRow(QStringLiteral("Combination"), "command"_sym, std::nullopt, combinationPicker_);
    combination_->add(combinationRow_);
    conflictNote_ = new SettingsNote(QString(), SettingsNote::Tone::warning);
    conflict_ = new SettingsReveal;
    conflict_->add(conflictNote_);
    combination_->add(conflict_);
    section->add(combination_);

    // Switching the shortcut and a new standing animate the folds; a changed combination takes
    // effect at once.
    connect(&settings_, &AppSettings::hotKeyEnabledChanged, this, [this] { refreshShortcut(true); });
    connect(&settings_, &AppSettings::hotKeyComboChanged, this, [this] { refreshShortcut(false); });
    connect(&hotKeys_, &HotKeyManager::standingChanged, this, [this] { refreshShortcut(true); });
    // This first call needs the row, picker, note and both reveals created above, since
    // refreshShortcut uses them without a null check. Passing false gives the starting state
    // without an animation.
    refreshShortcut(false);
    return section;
}

void GeneralTab::refreshShortcut(bool animated)
{
    const bool enabled = settings_.hotKeyEnabled();
    const HotKeyCombo combo = settings_.hotKeyCombo();
    // Reduce Motion is read on each animated refresh, so a change to it counts from the next one.
    // An empty optional means no animation.
    const std::optional<Animation> change =
        animated ? std::optional<Animation>(SettingsReveal::change(a11y_.reduceMotion())) : std::nullopt;
    combinationRow_->setDescription(combinationHint(combo));
    // A stored combination that is not in the list gives index -1, which leaves the picker with no
    // selection.
    combinationPicker_->setCurrentIndex(static_cast<int>(hotKeyCombo::allCases().indexOf(combo)));
    const std::optional<QString> warning = shortcutWarning(combo, hotKeys_.standing());
    // A folded note keeps a text, so the card measures the same as before.
    conflictNote_->setText(warning.value_or(conflictWarning(combo)));
    // The warning comes and goes with its combination row; inside it, with the registration.
    conflict_->setRevealed(warning.has_value(), enabled ? change : std::nullopt);
    // When the shortcut is switched off, the inner reveal gets no animation and only this outer
    // one moves, so the two folds do not run at once.
    combination_->setRevealed(enabled, change);
}

QWidget* GeneralTab::placementSection()
{
    auto* section = new SettingsSection(QStringLiteral("Where it opens"), 2, settings_, a11y_);
    // The button only writes the preference; its own enabled state then follows from
    // positionOffsetChanged.
    centerButton_ = button(QStringLiteral("Center"), [this] { settings_.setPositionOffset(0); });
    offsetRow_ = new SettingsSliderRow(
        QStringLiteral("Horizontal offset"), "arrow.left.and.right"_sym,
        QStringLiteral("Nudges the panel left or right. Leave at 0 to keep the collapsed strip aligned with the hardware notch."),
        Binding<double>::of(&settings_, &AppSettings::positionOffset, &AppSettings::setPositionOffset,
                            &AppSettings::positionOffsetChanged),
        {-400, 400, 1}, &GeneralTab::offsetLabel, centerButton_);
    // The comparison is with the stored value, not with its label: an offset of 0.4 reads "0 pt"
    // but leaves Center enabled. The direct call below sets the state at the start, before any
    // change signal.
    auto followOffset = [this] { centerButton_->setEnabled(settings_.positionOffset() != 0); };
    connect(&settings_, &AppSettings::positionOffsetChanged, this, followOffset);
    followOffset();
    section->add(offsetRow_);
    section->add(new SettingsDivider);

    // The label drops the fraction, so a width of 500.7 reads "500 pt".
    widthRow_ = new SettingsSliderRow(
        QStringLiteral("Width"), "arrow.left.and.right.square"_sym, QStringLiteral("How wide the panel opens."),
        Binding<double>::of(&settings_, &AppSettings::panelWidth, &AppSettings::setPanelWidth, &AppSettings::panelWidthChanged),
        {AppSettings::minimumPanelWidth, AppSettings::maximumPanelWidth, 4},
        [](double width) { return QString::number(static_cast<int>(width)) + QStringLiteral(" pt"); });
    section->add(widthRow_);
    section->add(new SettingsDivider);

    moveHereButton_ = button(QStringLiteral("Move Here"), onReposition_);
    auto* display = new SettingsRow(QStringLiteral("Display"), "display"_sym,
                                    QStringLiteral("Move the panel to whichever screen the pointer is on."), moveHereButton_);
    display->setHighlightsOnHover(true);
    section->add(display);
    return section;
}

QWidget* GeneralTab::onboardingSection()
{
    auto* section = new SettingsSection(QStringLiteral("Onboarding"), 3, settings_, a11y_);
    showWelcomeButton_ = button(QStringLiteral("Show"), onShowWelcome_);
    auto* welcome = new SettingsRow(QStringLiteral("Welcome screen"), "sparkles"_sym,
                                    QStringLiteral("The first-run introduction, including the hover demo."), showWelcomeButton_);
    welcome->setHighlightsOnHover(true);
    section->add(welcome);
    return section;
}

} // namespace quorvel
