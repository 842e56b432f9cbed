#pragma once

#include "settings/Binding.h"
#include "settings/SettingsSwitch.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace quorvel {

class SettingsRow;

// A run of on/off rows, one per item, with a divider between neighbours. Each switch writes its
// item's value the moment it is flipped and follows the value when it changes elsewhere.
class SettingsToggleList : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString title; // also the item's identity: titles within one list differ
        QString symbol;
        QString description;
        Binding<bool> binding;
    };

    explicit SettingsToggleList(const QList<Item>& items, QWidget* parent = nullptr);

    QList<SettingsRow*> rows() const { return rows_; }
    int dividerCount() const { return dividers_; }
    // The switch of the row titled `title`, or none.
    SettingsSwitch* toggle(const QString& title) const;

private:
    QList<SettingsRow*> rows_;
    int dividers_ = 0;
};

// A switch bound two-way to `binding`.
SettingsSwitch* boundSwitch(const Binding<bool>& binding, QWidget* parent = nullptr);

} // namespace quorvel
