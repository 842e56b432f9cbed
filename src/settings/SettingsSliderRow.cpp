/*
 * Ties a slider, a value text and a bound number together in one settings row. A slider movement
 * goes into a wrapped binding that rounds it to the step before writing. Each refresh reads that
 * binding back and sets the slider, the text and the slider's accessible description from the same
 * number, so the three agree.
 */
#include "settings/SettingsSliderRow.h"

#include "settings/SettingsRow.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

namespace {
constexpr int kControlSpacing = 8;
constexpr int kSliderBottom = 10;

} // namespace

double SettingsSliderRow::snap(double value, double step)
{
    // With a step of 0.25, 0.6 becomes 2.4 steps, rounds to 2 and gives 0.5. The step must not be
    // zero, or the result is NaN.
    return step * std::round(value / step);
}

SettingsSliderRow::SettingsSliderRow(const QString& title, const std::optional<QString>& symbol,
                                     const std::optional<QString>& description, const Binding<double>& value, Range range,
                                     std::function<QString(double)> valueLabel, QWidget* accessory, QWidget* parent)
    : QWidget(parent)
    , snapped_(value.withWrite([step = range.step](const double& raw) { return snap(raw, step); }))
    , format_(std::move(valueLabel))
{
    using namespace settingsStyle;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* control = new QWidget;
    auto* controlLine = new QHBoxLayout(control);
    controlLine->setContentsMargins(0, 0, 0, 0);
    controlLine->setSpacing(kControlSpacing);
    valueText_ = new SettingsText(QString(), settingsStyle::font(settingsStyle::detailSize), SettingsText::Tone::secondary, control);
    controlLine->addWidget(valueText_, 0, Qt::AlignVCenter);
    if (accessory)
        controlLine->addWidget(accessory, 0, Qt::AlignVCenter);
    row_ = new SettingsRow(title, symbol, description, control, this);
    layout->addWidget(row_);

    slider_ = new SettingsSlider(range.minimum, range.maximum, range.step, this);
    slider_->setAccessibleName(title);
    auto* sliderLine = new QHBoxLayout;
    sliderLine->setContentsMargins(controlInset, 0, rowInsetX, kSliderBottom);
    sliderLine->addWidget(slider_);
    layout->addLayout(sliderLine);

    connect(slider_, &SettingsSlider::userMoved, this, [this](double raw) { snapped_.set(raw); });
    snapped_.observe(this, [this] { refresh(); });
    // The value text was created empty, so the current value is filled in here instead of at the
    // next change.
    refresh();
}

void SettingsSliderRow::refresh()
{
    // Reading does not round: a value stored between two steps reaches the formatter as it is.
    const double current = snapped_.get();
    slider_->setDoubleValue(current);
    valueText_->setText(format_(current));
    slider_->setAccessibleDescription(valueText_->text());
}

QString SettingsSliderRow::valueLabel() const
{
    return valueText_->text();
}

void SettingsSliderRow::setDisabled(bool disabled)
{
    disabled_ = disabled;
    // Only the slider is disabled directly; the row and the value text are just told to dim.
    slider_->setEnabled(!disabled);
    row_->setDimmed(disabled);
    valueText_->setDimmed(disabled);
}

} // namespace quorvel
