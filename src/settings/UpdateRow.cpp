/*
 * Turns the update checker's state into a settings row. A change of state or of the last check
 * time triggers a refresh, which computes a fresh content value and applies its symbol, tint,
 * detail and button state. The button's click goes back to the checker, either to start a check or
 * to open the releases page, and the resulting state change comes round through the same refresh.
 */
#include "settings/UpdateRow.h"

#include "design/SymbolName.h"
#include "foundation/Scheduler.h"
#include "preferences/AppSettings.h"
#include "settings/GlassButton.h"
#include "settings/RelativeDateFormatter.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsStyle.h"

#include <QVBoxLayout>

namespace quorvel {

UpdateRow::UpdateRow(UpdateChecker& updates, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , updates_(updates)
    , settings_(settings)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const Content now = content();
    row_ = new SettingsRow(now.title, now.symbol, now.detail, nullptr, this);
    layout->addWidget(row_);
    connect(&updates_, &UpdateChecker::stateChanged, this, [this] { refresh(); });
    connect(&settings_, &AppSettings::lastUpdateCheckChanged, this, [this] { refresh(); });
    // The row was made without a control, so this first refresh is what creates the button.
    refresh();
}

QString UpdateRow::lastChecked(const QDateTime& lastUpdateCheck, const QDateTime& now)
{
    // An invalid date and the distant past both count as no check, which makes the detail read
    // "Last checked never."
    if (!lastUpdateCheck.isValid() || lastUpdateCheck <= AppSettings::distantPast())
        return QStringLiteral("never");
    return RelativeDateFormatter::fullUnits(lastUpdateCheck, now);
}

// Depends only on its arguments, clock included, so a given state and time always map to the same
// text.
UpdateRow::Content UpdateRow::content(const UpdateChecker::State& state, const QString& currentVersion,
                                      const QDateTime& lastUpdateCheck, const QDateTime& now)
{
    using Kind = UpdateChecker::State::Kind;
    const QString title = QStringLiteral("Quorvel ") + currentVersion;
    const QString lastCheckedDetail = QStringLiteral("Last checked ") + lastChecked(lastUpdateCheck, now) + QLatin1Char('.');
    switch (state.kind()) {
    case Kind::idle:
        // Idle shares the return after the switch.
        break;
    case Kind::checking:
        // The action stays "check now" while disabled, so starting and ending a check keeps the
        // same button.
        return {title, "arrow.triangle.2.circlepath"_sym, Tint::secondary, QStringLiteral("Checking…"), Action::checkNow, false};
    case Kind::upToDate:
        return {title, "checkmark.circle.fill"_sym, Tint::green, QStringLiteral("You're on the latest release."),
                Action::checkNow, true};
    case Kind::available:
        return {QStringLiteral("Version ") + state.version() + QStringLiteral(" is available"), "arrow.down.circle.fill"_sym,
                Tint::accent, QStringLiteral("Opens the release page, where you can download the new version."),
                Action::getIt, true};
    case Kind::failed:
        // The checker's own message wins; without one the row falls back to the time of the last
        // check.
        return {title, "arrow.down.circle"_sym, Tint::secondary,
                state.message().isEmpty() ? lastCheckedDetail : state.message(), Action::checkNow, true};
    }
    return {title, "arrow.down.circle"_sym, Tint::secondary, lastCheckedDetail, Action::checkNow, true};
}

UpdateRow::Content UpdateRow::content() const
{
    // The clock is read here, so the relative time stands still until the next refresh.
    return content(updates_.state(), updates_.currentVersion(), settings_.lastUpdateCheck(), Scheduler::current().now());
}

QColor UpdateRow::tintColor(Tint tint) const
{
    switch (tint) {
    case Tint::green:
        return settingsStyle::green();
    case Tint::accent:
        return settingsStyle::accent(palette());
    case Tint::secondary:
        break;
    }
    return settingsStyle::secondary(palette());
}

void UpdateRow::refresh()
{
    const Content now = content();
    row_->setSymbol(now.symbol);
    // Secondary is passed as no tint at all; green and accent are resolved to a colour now, accent
    // from the current palette.
    row_->setSymbolTint(now.tint == Tint::secondary ? std::nullopt : std::optional<QColor>(tintColor(now.tint)));
    row_->setDescription(now.detail);
    // The shown action starts empty, so the first pass always builds a button. After that one is
    // built only when the action differs: checking to up to date keeps it, up to date to available
    // replaces it.
    if (shownAction_ != now.action) {
        shownAction_ = now.action;
        if (now.action == Action::getIt) {
            button_ = new GlassButton(QStringLiteral("Get It…"), glassProminentButtonStyle(settings_.useGlass()));
            button_->followGlass(settings_, glassProminentButtonStyle);
            connect(button_, &QAbstractButton::clicked, this, [this] { updates_.openReleasesPage(); });
        } else {
            button_ = new GlassButton(QStringLiteral("Check Now"), glassButtonStyle(settings_.useGlass()));
            button_->followGlass(settings_, glassButtonStyle);
            connect(button_, &QAbstractButton::clicked, this, [this] { updates_.checkNow(); });
        }
        row_->setControl(button_);
    }
    // Runs on every refresh, outside the branch above, because the enabled state can change while
    // the action does not.
    button_->setEnabled(now.actionEnabled);
}

} // namespace quorvel
