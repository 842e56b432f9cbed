#pragma once

#include "platform/Thumbnailer.h"

#include <QList>
#include <QPointer>

namespace quorvel::test {

// Holds every thumbnail request until the test answers it, in any order.
class SimulatedThumbnailer final : public platform::Thumbnailer {
public:
    struct Pending {
        QUrl file;
        QSizeF size;
        double scale = 1;
        QPointer<QObject> context;
        std::function<void(std::optional<QImage>)> done;
    };

    void requestThumbnail(const QUrl& file, const QSizeF& size, double scale, QObject* context,
                          std::function<void(std::optional<QImage>)> done) override
    {
        requested.append(file);
        pending.append({file, size, scale, context, std::move(done)});
    }

    // Answers the oldest pending request for `file`; dropped when its context is gone. False when
    // there is no such request.
    bool respond(const QUrl& file, const std::optional<QImage>& image)
    {
        for (int i = 0; i < pending.size(); ++i) {
            if (pending.at(i).file != file)
                continue;
            Pending entry = pending.takeAt(i);
            if (entry.context)
                entry.done(image);
            return true;
        }
        return false;
    }

    QList<QUrl> requested; // every file ever asked for
    QList<Pending> pending;
};

} // namespace quorvel::test
