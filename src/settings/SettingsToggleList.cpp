/*
 * Builds a column of switch rows, each switch tied to its item's binding in both directions. A
 * user's click writes the value, and a change of the value sets the switch.
 */
#include "settings/SettingsToggleList.h"

#include "settings/SettingsDivider.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSwitch.h"

#include <QVBoxLayout>

namespace quorvel {

SettingsSwitch* boundSwitch(const Binding<bool>& binding, QWidget* parent)
{
    auto* toggle = new SettingsSwitch(parent);
    toggle->setChecked(binding.get());
    // clicked is not emitted by setChecked(), so an update coming from the observer below is not
    // written back.
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [set = binding.set](bool on) { set(on); });
    binding.observe(toggle, [toggle, get = binding.get] { toggle->setChecked(get()); });
    return toggle;
}

SettingsToggleList::SettingsToggleList(const QList<Item>& items, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const Item& item : items) {
        // A divider goes in before every row but the first: three items get two.
        if (!rows_.isEmpty()) {
            layout->addWidget(new SettingsDivider(this));
            ++dividers_;
        }
        auto* row = new SettingsRow(item.title, item.symbol, item.description, boundSwitch(item.binding), this);
        layout->addWidget(row);
        rows_.append(row);
    }
}

SettingsSwitch* SettingsToggleList::toggle(const QString& title) const
{
    // The first row with this exact title wins.
    for (SettingsRow* row : rows_)
        if (row->title() == title)
            return qobject_cast<SettingsSwitch*>(row->control());
    return nullptr;
}

} // namespace quorvel
