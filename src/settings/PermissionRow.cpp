/*
 * Shows a permission's state on a SettingsRow: explanation, badge and, while the permission is not
 * granted and an action exists, a button. setState replaces the whole state and can be called
 * repeatedly.
 */
#include "settings/PermissionRow.h"

#include "design/SymbolName.h"
#include "settings/GlassButton.h"
#include "settings/SettingsStyle.h"

#include <QVBoxLayout>

namespace quorvel {

PermissionRow::PermissionRow(const QString& title, const QString& symbol, const State& state, AppSettings& settings,
                             QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , row_(new SettingsRow(title, symbol, state.rationale, nullptr, this))
    , status_(state.status)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row_);
    setState(state);
}

SettingsRow::Badge PermissionRow::badge(Status status)
{
    switch (status) {
    case Status::granted:
        return {"checkmark.circle.fill"_sym, settingsStyle::green()};
    case Status::denied:
        return {"exclamationmark.triangle.fill"_sym, settingsStyle::orange()};
    // An undecided permission leaves the switch and gets the grey badge below.
    case Status::notDetermined:
        break;
    }
    // A neutral grey that reads as secondary on light and dark windows alike.
    return {"circle.dashed"_sym, QColor(0x8E, 0x8E, 0x93)};
}

void PermissionRow::setState(const State& state)
{
    status_ = state.status;
    action_ = state.action;
    row_->setDescription(state.rationale);
    row_->setBadge(badge(state.status));
    const bool offersButton = state.status != Status::granted && state.action;
    auto* current = qobject_cast<GlassButton*>(row_->control());
    if (!offersButton) {
        row_->setControl(nullptr);
        return;
    }
    // A button with the same title is kept, so polling does not cost it the keyboard focus or a
    // press in progress. It still runs the newest action, because its click handler reads action_
    // at the time of the click.
    if (current && current->text() == state.actionTitle)
        return;
    // The plain look is only a start; followGlass sets the current one straight away.
    auto* button = new GlassButton(state.actionTitle, glassButtonStyle(false));
    button->followGlass(settings_, glassButtonStyle);
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (action_)
            action_();
    });
    row_->setControl(button);
}

GlassButton* PermissionRow::button() const
{
    return qobject_cast<GlassButton*>(row_->control());
}

} // namespace quorvel
