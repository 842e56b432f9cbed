#pragma once

#include "services/TrayItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QMimeData;

namespace quorvel {

// The file shelf: references to files the user dropped on the notch or the shelf, each with a
// thumbnail, kept across launches as bookmarks in the user defaults under "shelfBookmarks". The files
// themselves are never copied or moved. No two items share a URL. Main thread only.
class TrayModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<quorvel::TrayItem> items READ items NOTIFY itemsChanged)

public:
    static inline const QString storeKey = QStringLiteral("shelfBookmarks");
    // Thumbnails are asked for at this size in logical pixels, at this many device pixels per pixel.
    static constexpr double thumbnailSide = 80;
    static constexpr double thumbnailScale = 2;
    // A launch restores at most this many stored entries; the ones after them are kept in the store
    // as they are (written after the shelf's own) until the shelf is emptied, so no file is lost.
    static constexpr qsizetype maxRestoredEntries = 1000;

    // On the standard user defaults; restores the files stored there that still exist.
    explicit TrayModel(QObject* parent = nullptr);

    const QList<TrayItem>& items() const { return items_; }

    // Appends the URLs not on the shelf yet, in order, and stores the shelf when anything was added.
    void add(const QList<QUrl>& urls);
    // Takes the item with `item`'s id off the shelf, and stores the shelf.
    void remove(const TrayItem& item);
    // Takes a drop: true when it carries at least one local file, answered at once; the files are
    // added in later turns of the main queue, one at a time, each stored as it lands.
    bool handleDrop(const QMimeData& drop);
    // Empties the shelf and stores the empty list.
    void clear();

    // The local files a drag or drop carries, in order (links to anything else are left out).
    static QList<QUrl> droppedFiles(const QMimeData& drop);

Q_SIGNALS:
    void itemsChanged(const QList<quorvel::TrayItem>& items);

private:
    void append(const QUrl& url);
    void reindex();
    void save();
    void restore();
    void generateThumbnail(const QUrl& url, std::function<void(const QImage&)> completion);
    void setThumbnail(const QUrl& url, const QImage& thumbnail);

    QList<TrayItem> items_;
    QHash<QUrl, qsizetype> positions_; // each item's index in items_, by URL
    QList<QByteArray> heldBack_;       // stored entries beyond what a launch restores
};

} // namespace quorvel
