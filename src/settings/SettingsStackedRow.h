#pragma once

#include "design/AnimatedValue.h"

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
    // The whole row, text and control, at half opacity; the change animated when `animation` is
    // given and the row is on screen. Disabling the control is the caller's.
    void setDimmed(bool dimmed, const std::optional<Animation>& animation = std::nullopt);
    bool isDimmed() const { return dimmed_; }
    // The opacity the row is drawn with now.
    double opacity() const { return opacity_.value(); }

private:
    void frame();

    SettingsRow* row_;
    QWidget* control_;
    bool dimmed_ = false;
    AnimatedValue opacity_{1};
};

} // namespace quorvel
