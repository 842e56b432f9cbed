#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel {

class SettingsRow;

// A row whose control sits on its own line under the text, starting where the title starts.
class SettingsStackedRow : public QWidget {
    Q_OBJECT
public:
    SettingsStackedRow(const QString& title, const std::optional<QString>& symbol, const std::optional<QString>& description,
                       QWidget* control, QWidget* parent = nullptr);

    SettingsRow* row() const { return row_; }
    QWidget* control() const { return control_; }
    // Text at half strength and the control disabled.
    void setDimmed(bool dimmed);

private:
    SettingsRow* row_;
    QWidget* control_;
};

} // namespace quorvel
