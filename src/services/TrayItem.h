#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace quorvel {

// One file parked on the shelf. Equal when id, URL and thumbnail are (thumbnails compared as the same
// image object, not pixel by pixel).
struct TrayItem {
    QUuid id;
    QUrl url;
    std::optional<QImage> thumbnail; // absent until the thumbnail (or the file's icon) arrives

    bool operator==(const TrayItem& other) const;
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::TrayItem)
