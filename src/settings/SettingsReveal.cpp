/*
 * Opens and closes a stack of rows by capping the widget's maximum height at openness times the
 * rows' full height. setRevealed records the target and starts the animation; frame follows it
 * and, once it ends, lifts the cap and settles the visibility.
 */
#include "settings/SettingsReveal.h"

#include "design/Motion.h"
#include "design/Scaled.h"

#include <QVBoxLayout>

namespace quorvel {

Animation SettingsReveal::change(bool reduceMotion)
{
    return reduceMotion ? Motion::reduced() : Animation::spring(scaled(0.3), 1.0);
}

SettingsReveal::SettingsReveal(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    openness_.setOnFrame([this] { frame(); });
}

void SettingsReveal::add(QWidget* row)
{
    layout()->addWidget(row);
}

int SettingsReveal::fullHeight() const
{
    const QLayout* rows = layout();
    return rows->hasHeightForWidth() ? rows->totalHeightForWidth(width()) : rows->totalSizeHint().height();
}

void SettingsReveal::setRevealed(bool revealed, const std::optional<Animation>& animation)
{
    if (revealed_ == revealed)
        return;
    revealed_ = revealed;
    // The parent is asked because a closed reveal is itself hidden, and opening it would otherwise
    // not animate.
    const bool onScreen = parentWidget() ? parentWidget()->isVisible() : isVisible();
    if (!animation || !onScreen) {
        openness_.jumpTo(revealed ? 1 : 0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setVisible(revealed);
        return;
    }
    if (revealed) {
        // Capped before show so the rows do not flash at full height: at openness 0.25 and 80 of
        // rows the cap is 20.
        setMaximumHeight(static_cast<int>(openness_.value() * fullHeight()));
        show();
    }
    openness_.animateTo(revealed ? 1 : 0, *animation);
}

void SettingsReveal::frame()
{
    if (!openness_.isAnimating()) {
        // Lifting the cap lets the rows grow later, for instance when text wraps.
        setMaximumHeight(QWIDGETSIZE_MAX);
        setVisible(revealed_);
        return;
    }
    setMaximumHeight(std::max(0, static_cast<int>(openness_.value() * fullHeight())));
}

} // namespace quorvel
