/*
 * Turns changes of the glass preference into a moving amount; setUseGlass() leaves its animation
 * in pending_ for follow() to pick up.
 */
#include "design/GlassTransition.h"

#include "preferences/AppSettings.h"

namespace quorvel {

GlassTransition& GlassTransition::of(AppSettings& settings)
{
    if (auto* existing = settings.findChild<GlassTransition*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    // The constructor makes the settings the parent, so the next findChild() finds this object.
    return *new GlassTransition(settings);
}

GlassTransition::GlassTransition(AppSettings& settings)
    : QObject(&settings)
    , settings_(settings)
    , amount_(settings.useGlass() ? 1 : 0)
{
    amount_.setOnFrame([this] { Q_EMIT changed(); });
    connect(&settings_, &AppSettings::useGlassChanged, this, &GlassTransition::follow);
}

void GlassTransition::setUseGlass(bool on, const Animation& animation)
{
    // Must be set before the write, because the change signal runs follow() inside it.
    pending_ = animation;
    settings_.setUseGlass(on);
    // An unchanged preference sends no change, and the next one must not inherit this animation.
    pending_.reset();
}

void GlassTransition::follow(bool on)
{
    const double target = on ? 1 : 0;
    if (pending_)
        amount_.animateTo(target, *pending_);
    else
        amount_.jumpTo(target);
    pending_.reset();
}

} // namespace quorvel
