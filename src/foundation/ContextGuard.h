#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace quorvel {

// Wraps `work` so that it does nothing once `context` is gone; a null context means no owner to wait
// for, so the work always runs.
inline std::function<void()> guardedBy(QObject* context, std::function<void()> work)
{
    if (!context)
        return work;
    return [guard = QPointer<QObject>(context), work = std::move(work)] {
        if (guard)
            work();
    };
}

} // namespace quorvel
