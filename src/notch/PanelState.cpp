/*
 * Turns panel states and peek sizes into readable names, as QString and as the heap-allocated C
 * strings that Qt Test prints.
 */
#include "notch/PanelState.h"

namespace quorvel {

QString activitySizeName(PanelState::ActivitySize size)
{
    switch (size) {
    case PanelState::ActivitySize::compact:
        return QStringLiteral("compact");
    case PanelState::ActivitySize::regular:
        return QStringLiteral("regular");
    case PanelState::ActivitySize::wide:
        return QStringLiteral("wide");
    }
    return QString();
}

QString PanelState::toString() const
{
    switch (kind_) {
    case Kind::collapsed:
        return QStringLiteral("collapsed");
    case Kind::expanded:
        return QStringLiteral("expanded");
    case Kind::peek:
        break;
    }
    // peek_ is read unchecked: the private constructor gets Kind::peek only from peek(), which
    // passes a payload with it.
    if (const auto size = peek_->activitySize())
        return QStringLiteral("peek(activity(%1))").arg(activitySizeName(*size));
    return QStringLiteral("peek(media)");
}

char* toString(const PanelState& state)
{
    // The UTF-8 bytes are a temporary that dies with this statement, so the caller gets its own
    // copy.
    return qstrdup(state.toString().toUtf8().constData());
}

char* toString(PanelState::ActivitySize size)
{
    return qstrdup(activitySizeName(size).toUtf8().constData());
}

} // namespace quorvel
