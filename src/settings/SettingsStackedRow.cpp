/*
 * Puts a control on its own line below a settings row and fades the two together. Dimming sets a
 * target on one animated opacity, whose frame callback turns the current value into a graphics
 * effect on this widget, which also covers its children.
 */
#include "settings/SettingsStackedRow.h"

#include "settings/SettingsRow.h"
#include "settings/SettingsStyle.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kControlBottom = 11;
constexpr double kDimmedOpacity = 0.5;
} // namespace

SettingsStackedRow::SettingsStackedRow(const QString& title, const std::optional<QString>& symbol,
                                       const std::optional<QString>& description, QWidget* control, QWidget* parent)
    : QWidget(parent)
    , row_(new SettingsRow(title, symbol, description, nullptr, this))
    , control_(control)
{
    using namespace settingsStyle;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(row_);
    auto* controlLine = new QHBoxLayout;
    controlLine->setContentsMargins(controlInset, 0, rowInsetX, kControlBottom);
    controlLine->addWidget(control_);
    layout->addLayout(controlLine);
    // A name the control already carries wins over the row title. The control must not be null, as
    // it is used here unchecked.
    if (control_->accessibleName().isEmpty())
        control_->setAccessibleName(title);
    opacity_.setOnFrame([this] { frame(); });
}

void SettingsStackedRow::setDimmed(bool dimmed, const std::optional<Animation>& animation)
{
    // Repeating the current state leaves a fade that is already running alone.
    if (dimmed_ == dimmed)
        return;
    dimmed_ = dimmed;
    const double target = dimmed ? kDimmedOpacity : 1;
    if (animation && isVisible())
        opacity_.animateTo(target, *animation);
    else
        opacity_.jumpTo(target);
}

void SettingsStackedRow::frame()
{
    // Through an effect only while not fully opaque, so the undimmed row costs nothing extra.
    const double shown = std::clamp(opacity_.value(), 0.0, 1.0);
    if (shown >= 1) {
        // Qt deletes the installed effect when it is replaced by null.
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        // Created once per fade and reused by later frames; the widget takes ownership.
        effect = new QGraphicsOpacityEffect;
        setGraphicsEffect(effect);
    }
    effect->setOpacity(shown);
}

} // namespace quorvel
