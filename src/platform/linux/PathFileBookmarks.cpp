/*
 * Turns a local file URL into bytes and back, with the same path check in both directions, so a
 * path that vanished in between yields nothing.
 */
#include "platform/linux/PathFileBookmarks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace quorvel::platform::linux_backend {

namespace {

bool isExistingAbsolutePath(const QString& path)
{
    // QFileInfo::exists follows symbolic links, so a dangling link counts as missing.
    return !path.isEmpty() && !path.contains(QChar(0)) && QDir::isAbsolutePath(path) && QFileInfo::exists(path);
}

} // namespace

std::optional<QByteArray> PathFileBookmarks::bookmark(const QUrl& file) const
{
    if (!file.isLocalFile())
        return std::nullopt;
    const QString path = file.toLocalFile();
    if (!isExistingAbsolutePath(path))
        return std::nullopt;
    return path.toUtf8();
}

std::optional<QUrl> PathFileBookmarks::resolve(const QByteArray& bookmark) const
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Storing the text in a QString runs the decoder, so hasError means something only after this
    // line.
    const QString path = utf8.decode(bookmark);
    if (utf8.hasError() || !isExistingAbsolutePath(path))
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

} // namespace quorvel::platform::linux_backend
