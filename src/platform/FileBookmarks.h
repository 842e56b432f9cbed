#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace quorvel::platform {

// Persistent references to files, stored as opaque bytes and resolved back at a later launch.
class FileBookmarks {
public:
    virtual ~FileBookmarks() = default;

    // The bookmark of an existing local file or folder; absent when none can be made.
    virtual std::optional<QByteArray> bookmark(const QUrl& file) const = 0;
    // The file a bookmark refers to; absent when the bytes are no bookmark or the file is gone.
    virtual std::optional<QUrl> resolve(const QByteArray& bookmark) const = 0;
};

} // namespace quorvel::platform
