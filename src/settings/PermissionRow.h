#pragma once

#include "settings/SettingsRow.h"

#include <QWidget>

#include <functional>

namespace quorvel {

class AppSettings;
class GlassButton;

// One system permission: what it is for, a badge for whether it is granted, and, while it is not and
// there is something to do, a button that does it (ask the system, or open the desktop's settings).
class PermissionRow : public QWidget {
    Q_OBJECT
public:
    enum class Status { granted, notDetermined, denied };

    // What the row shows and offers for one reading of the permission.
    struct State {
        Status status;
        QString rationale;
        std::function<void()> action; // none: no button
        QString actionTitle;
    };

    PermissionRow(const QString& title, const QString& symbol, const State& state, AppSettings& settings,
                  QWidget* parent = nullptr);

    static SettingsRow::Badge badge(Status status);

    void setState(const State& state);
    Status status() const { return status_; }
    SettingsRow* row() const { return row_; }
    // The action button while it is offered, else none.
    GlassButton* button() const;

private:
    AppSettings& settings_;
    SettingsRow* row_;
    Status status_;
    std::function<void()> action_;
};

} // namespace quorvel
