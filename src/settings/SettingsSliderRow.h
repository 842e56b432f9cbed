#pragma once

#include "settings/Binding.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class SettingsRow;
class SettingsSlider;
class SettingsText;

// A row with a slider on its own line under the title. The title line shows the value as the caller
// formats it, and an optional accessory after it. Every movement is snapped to a whole number of
// steps before it reaches the bound value.
class SettingsSliderRow : public QWidget {
    Q_OBJECT
public:
    struct Range {
        double minimum;
        double maximum;
        double step;
    };

    SettingsSliderRow(const QString& title, const std::optional<QString>& symbol, const std::optional<QString>& description,
                      const Binding<double>& value, Range range, std::function<QString(double)> valueLabel,
                      QWidget* accessory = nullptr, QWidget* parent = nullptr);

    // step × the nearest whole number of steps, halves away from zero; not limited to any range.
    static double snap(double value, double step);

    // The binding the slider writes through: reads the value, writes it snapped.
    const Binding<double>& snapped() const { return snapped_; }

    void setDisabled(bool disabled);
    bool isDisabled() const { return disabled_; }
    // 0.5 while disabled, else 1.
    double contentOpacity() const { return disabled_ ? 0.5 : 1; }

    SettingsRow* row() const { return row_; }
    SettingsSlider* slider() const { return slider_; }
    QString valueLabel() const;

private:
    void refresh();

    Binding<double> snapped_;
    std::function<QString(double)> format_;
    SettingsRow* row_;
    SettingsSlider* slider_;
    SettingsText* valueText_;
    bool disabled_ = false;
};

} // namespace quorvel
