#pragma once

#include "platform/FileBookmarks.h"

namespace quorvel::platform::linux_backend {

// A bookmark is the file's absolute path in UTF-8. Linux has no file identity that survives a move,
// so a moved or deleted file resolves to nothing.
class PathFileBookmarks final : public FileBookmarks {
public:
    std::optional<QByteArray> bookmark(const QUrl& file) const override;
    std::optional<QUrl> resolve(const QByteArray& bookmark) const override;
};

} // namespace quorvel::platform::linux_backend
