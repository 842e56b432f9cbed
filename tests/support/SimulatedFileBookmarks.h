#pragma once

#include "platform/FileBookmarks.h"

#include <QSet>

namespace quorvel::test {

// Bookmarks are "bookmark:" plus the URL. The test decides which files cannot be bookmarked and which
// have gone since.
class SimulatedFileBookmarks final : public platform::FileBookmarks {
public:
    std::optional<QByteArray> bookmark(const QUrl& file) const override
    {
        if (unbookmarkable.contains(file))
            return std::nullopt;
        return prefix() + file.toEncoded();
    }
    std::optional<QUrl> resolve(const QByteArray& bookmark) const override
    {
        if (!bookmark.startsWith(prefix()))
            return std::nullopt;
        const QUrl file = QUrl::fromEncoded(bookmark.mid(prefix().size()));
        if (!file.isValid() || gone.contains(file))
            return std::nullopt;
        return file;
    }

    static QByteArray prefix() { return QByteArrayLiteral("bookmark:"); }

    QSet<QUrl> unbookmarkable;
    QSet<QUrl> gone;
};

} // namespace quorvel::test
