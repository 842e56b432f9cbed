#pragma once

#include "services/UpdateChecker.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel {

class AppSettings;
class GlassButton;
class SettingsRow;

// The update check as one row: what the last check found, when the last successful check was, and
// "Check Now" (disabled while a check runs) or, once a newer release is known, "Get It…", which opens
// its page.
class UpdateRow : public QWidget {
    Q_OBJECT
public:
    enum class Tint { secondary, green, accent };
    enum class Action { checkNow, getIt };

    // What the row shows for one state of the checker.
    struct Content {
        QString title;
        QString symbol;
        Tint tint;
        QString detail;
        Action action;
        bool actionEnabled;

        bool operator==(const Content&) const = default;
    };

    UpdateRow(UpdateChecker& updates, AppSettings& settings, QWidget* parent = nullptr);

    static Content content(const UpdateChecker::State& state, const QString& currentVersion,
                           const QDateTime& lastUpdateCheck, const QDateTime& now);
    // "never" without a successful check, else how long ago it was.
    static QString lastChecked(const QDateTime& lastUpdateCheck, const QDateTime& now);

    Content content() const;
    SettingsRow* row() const { return row_; }
    GlassButton* button() const { return button_; }

private:
    void refresh();
    QColor tintColor(Tint tint) const;

    UpdateChecker& updates_;
    AppSettings& settings_;
    SettingsRow* row_;
    GlassButton* button_ = nullptr;
    std::optional<Action> shownAction_;
};

} // namespace quorvel
