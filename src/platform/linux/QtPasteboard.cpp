#include "platform/linux/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <algorithm>

namespace quorvel::platform::linux_backend {

namespace {

// The GNOME file manager pastes files only from its own format: the operation, then one URL a line.
QByteArray gnomeCopiedFilesData(const QList<QUrl>& urls)
{
    QByteArray data("copy");
    for (const QUrl& url : urls)
        data += '\n' + url.toEncoded();
    return data;
}

} // namespace

QtPasteboard::QtPasteboard() : clipboard_(QGuiApplication::clipboard())
{
    QObject::connect(clipboard_, &QClipboard::dataChanged, &watcher_, [this] { contentChanged(); });
}

// The clipboard hands back the very object this program set while that is still the content; a
// notification with it in place is the echo of a write, not a new copy.
void QtPasteboard::contentChanged()
{
    if (published_ && content() == published_.data())
        return;
    published_.clear();
    changeCount_ += 1;
}

const QMimeData* QtPasteboard::content() const
{
    return clipboard_->mimeData(QClipboard::Clipboard);
}

QStringList QtPasteboard::types() const
{
    const QMimeData* data = content();
    if (!data)
        return {};
    QStringList types = data->formats();
    if (types.contains(kdePasswordHint) && data->data(kdePasswordHint).trimmed() == "secret")
        types.append(pasteboardType::concealed);
    return types;
}

QList<QUrl> QtPasteboard::fileUrls() const
{
    const QMimeData* data = content();
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    const bool allFiles = std::all_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
    return allFiles ? urls : QList<QUrl>();
}

std::optional<QString> QtPasteboard::text() const
{
    const QMimeData* data = content();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

// PNG as offered, else the first other image format the reader knows; an image another part of this
// process put on the clipboard comes decoded already.
std::optional<PasteboardImage> QtPasteboard::image() const
{
    const QMimeData* data = content();
    if (!data)
        return std::nullopt;
    if (data->hasFormat(pasteboardType::png)) {
        const QByteArray png = data->data(pasteboardType::png);
        return png.isEmpty() ? std::nullopt : std::optional<PasteboardImage>(PasteboardImage{png, "png", {}});
    }
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/")) || !readable.contains(format.toLatin1()))
            continue;
        const QByteArray bytes = data->data(format);
        const QList<QByteArray> names = QImageReader::imageFormatsForMimeType(format.toLatin1());
        if (!bytes.isEmpty() && !names.isEmpty())
            return PasteboardImage{bytes, names.first(), {}};
    }
    if (!data->hasImage())
        return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return std::nullopt;
    return PasteboardImage{{}, {}, image};
}

void QtPasteboard::clearContents()
{
    written_ = {};
    changeCount_ += 1;
    publish();
}

void QtPasteboard::writeText(const QString& text)
{
    written_.text = text;
    publish();
}

void QtPasteboard::writePngData(const QByteArray& png)
{
    written_.png = png;
    publish();
}

void QtPasteboard::writeFileUrls(const QList<QUrl>& urls)
{
    written_.fileUrls = urls;
    publish();
}

// The clipboard takes a complete object (some desktops read the offered formats only once), so every
// write sets the whole content again.
void QtPasteboard::publish()
{
    auto* data = new QMimeData;
    if (written_.text)
        data->setText(*written_.text);
    if (written_.png)
        data->setData(pasteboardType::png, *written_.png);
    if (written_.fileUrls) {
        data->setUrls(*written_.fileUrls);
        data->setData(gnomeCopiedFiles, gnomeCopiedFilesData(*written_.fileUrls));
    }
    published_ = data;
    clipboard_->setMimeData(data, QClipboard::Clipboard);
}

} // namespace quorvel::platform::linux_backend
