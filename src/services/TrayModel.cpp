#include "services/TrayModel.h"

#include "foundation/MainQueue.h"
#include "foundation/UserDefaults.h"
#include "platform/FileBookmarks.h"
#include "platform/Platform.h"
#include "platform/Thumbnailer.h"
#include "platform/Workspace.h"

#include <QFileInfo>
#include <QMimeData>
#include <QVariantList>

#include <algorithm>

namespace quorvel {

namespace {

// The stored bookmarks, or nothing when the value is not a list of data values.
std::optional<QList<QByteArray>> storedBookmarks(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QByteArray> bookmarks;
    for (const QVariant& entry : stored.toList()) {
        if (entry.typeId() != QMetaType::QByteArray)
            return std::nullopt;
        bookmarks.append(entry.toByteArray());
    }
    return bookmarks;
}

bool existsAt(const QUrl& url)
{
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

} // namespace

TrayModel::TrayModel(QObject* parent) : QObject(parent)
{
    restore();
}

// The shelf changes in place and is looked up by URL, so restoring or updating thousands of files
// stays linear.
void TrayModel::add(const QList<QUrl>& urls)
{
    bool added = false;
    for (const QUrl& url : urls) {
        if (positions_.contains(url))
            continue;
        append(url);
        added = true;
        generateThumbnail(url, [this, url](const QImage& thumbnail) { setThumbnail(url, thumbnail); });
    }
    if (added)
        save();
}

void TrayModel::append(const QUrl& url)
{
    positions_.insert(url, items_.size());
    items_.append(TrayItem{QUuid::createUuid(), url, std::nullopt});
    Q_EMIT itemsChanged(items_);
}

// A thumbnail that lands after its file left the shelf is dropped; an empty one (no icon either)
// leaves the placeholder.
void TrayModel::setThumbnail(const QUrl& url, const QImage& thumbnail)
{
    if (thumbnail.isNull())
        return;
    const auto found = positions_.constFind(url);
    if (found == positions_.cend())
        return;
    items_[*found].thumbnail = thumbnail;
    Q_EMIT itemsChanged(items_);
}

void TrayModel::remove(const TrayItem& item)
{
    if (items_.removeIf([&](const TrayItem& parked) { return parked.id == item.id; }) > 0) {
        reindex();
        Q_EMIT itemsChanged(items_);
    }
    save();
}

void TrayModel::clear()
{
    heldBack_.clear();
    if (!items_.isEmpty()) {
        items_.clear();
        positions_.clear();
        Q_EMIT itemsChanged(items_);
    }
    save();
}

void TrayModel::reindex()
{
    positions_.clear();
    for (qsizetype i = 0; i < items_.size(); ++i)
        positions_.insert(items_.at(i).url, i);
}

QList<QUrl> TrayModel::droppedFiles(const QMimeData& drop)
{
    QList<QUrl> files = drop.urls();
    files.removeIf([](const QUrl& url) { return !url.isLocalFile(); });
    return files;
}

bool TrayModel::handleDrop(const QMimeData& drop)
{
    const QList<QUrl> files = droppedFiles(drop);
    for (const QUrl& file : files)
        mainQueue::async(this, [this, file] { add({file}); });
    return !files.isEmpty();
}

// A file that cannot be bookmarked stays on the shelf for this run but is not stored.
void TrayModel::save()
{
    platform::FileBookmarks& bookmarks = platform::get<platform::FileBookmarks>();
    QVariantList stored;
    for (const TrayItem& item : std::as_const(items_)) {
        if (const std::optional<QByteArray> bookmark = bookmarks.bookmark(item.url))
            stored.append(*bookmark);
    }
    for (const QByteArray& bookmark : std::as_const(heldBack_))
        stored.append(bookmark);
    UserDefaults::standard().setObject(storeKey, stored);
}

// When no stored file survives, the store is left as it is until the shelf next changes.
void TrayModel::restore()
{
    const std::optional<QList<QByteArray>> stored = storedBookmarks(UserDefaults::standard().object(storeKey));
    if (!stored)
        return;
    const platform::FileBookmarks& bookmarks = platform::get<platform::FileBookmarks>();
    const qsizetype restored = std::min(stored->size(), maxRestoredEntries);
    QList<QUrl> urls;
    for (qsizetype i = 0; i < restored; ++i) {
        const std::optional<QUrl> url = bookmarks.resolve(stored->at(i));
        if (url && existsAt(*url))
            urls.append(*url);
    }
    heldBack_ = stored->mid(restored);
    add(urls);
}

// A file without a thumbnail of its contents is shown with its icon.
void TrayModel::generateThumbnail(const QUrl& url, std::function<void(const QImage&)> completion)
{
    const QSizeF size(thumbnailSide, thumbnailSide);
    platform::get<platform::Thumbnailer>().requestThumbnail(
        url, size, thumbnailScale, this, [url, size, completion = std::move(completion)](std::optional<QImage> image) {
            if (image && !image->isNull()) {
                completion(*image);
                return;
            }
            const QIcon icon = platform::get<platform::Workspace>().iconForFile(url.toLocalFile());
            completion(icon.pixmap(size.toSize(), thumbnailScale).toImage());
        });
}

} // namespace quorvel
