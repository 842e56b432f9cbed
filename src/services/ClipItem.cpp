/*
 * Builds the row texts of a copied entry and compares copied contents. The constructor derives
 * preview and detail from the kind through file-local helpers, which rely on a kind holding
 * exactly one of text, image or files. Those helpers lean on the free text functions further down,
 * which keep no state of their own.
 */
#include "services/ClipItem.h"

#include <QTextBoundaryFinder>

namespace quorvel {

namespace {

QString fileName(const QUrl& url)
{
    const QString name = url.adjusted(QUrl::StripTrailingSlash).fileName();
    return name.isEmpty() ? url.toDisplayString(QUrl::PreferLocalFile) : name;
}

QString previewOf(const ClipItem::Kind& kind)
{
    if (const QString* text = kind.textValue())
        return collapsedWhiteSpace(*text, ClipItem::previewLength);
    if (const QImage* thumbnail = kind.thumbnail())
        return QStringLiteral("Image %1×%2").arg(thumbnail->width()).arg(thumbnail->height());
    // Neither text nor image, so the file list is present and the pointer is not null.
    const QList<QUrl>& urls = *kind.fileUrls();
    if (urls.size() == 1)
        return fileName(urls.first());
    return QStringLiteral("%1 files").arg(urls.size());
}

QString detailOf(const ClipItem::Kind& kind)
{
    switch (kind.which()) {
    case ClipItem::Kind::Case::text: {
        const qsizetype count = visibleCharacterCount(*kind.textValue());
        return count == 1 ? QStringLiteral("1 char") : QStringLiteral("%1 chars").arg(count);
    }
    case ClipItem::Kind::Case::image:
        return QStringLiteral("Image");
    case ClipItem::Kind::Case::files:
        return QStringLiteral("Files");
    }
    return QString();
}

} // namespace

const QImage* ClipItem::Kind::thumbnail() const
{
    const Image* image = std::get_if<Image>(&value_);
    return image ? &image->thumbnail : nullptr;
}

const QByteArray* ClipItem::Kind::pngData() const
{
    const Image* image = std::get_if<Image>(&value_);
    return image ? &image->pngData : nullptr;
}

bool ClipItem::Kind::operator==(const Kind& other) const
{
    // With the cases known to be equal, the pointers taken from `other` below cannot be null.
    if (which() != other.which())
        return false;
    if (const QByteArray* png = pngData())
        return *png == *other.pngData();
    if (const QString* text = textValue())
        return *text == *other.textValue();
    return *fileUrls() == *other.fileUrls();
}

// `kind_` is declared before the texts and so is initialized first; they must read it, not the
// moved-from parameter.
ClipItem::ClipItem(Kind kind, const QDateTime& date)
    : id_(QUuid::createUuid()), kind_(std::move(kind)), date_(date), preview_(previewOf(kind_)), detail_(detailOf(kind_))
{
}

bool looksLikeURL(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.contains(QLatin1Char(' ')))
        return false;
    QStringView rest;
    if (trimmed.startsWith(QLatin1String("https://")))
        rest = QStringView(trimmed).mid(8);
    else if (trimmed.startsWith(QLatin1String("http://")))
        rest = QStringView(trimmed).mid(7);
    else
        return false;
    return rest.contains(QLatin1Char('.')) || rest.startsWith(QLatin1String("localhost"));
}

QString collapsedWhiteSpace(const QString& text, int maximumLength)
{
    QString line;
    bool pendingSpace = false;
    for (qsizetype i = 0; i < text.size() && line.size() < maximumLength; ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            // Leading white space leaves nothing pending, and trailing white space is never
            // written.
            pendingSpace = !line.isEmpty();
            continue;
        }
        if (pendingSpace) {
            line.append(QLatin1Char(' '));
            pendingSpace = false;
        }
        line.append(c);
    }
    // One pass can add a space and a character, overshooting the limit by one.
    if (line.size() > maximumLength)
        line.truncate(maximumLength);
    if (!line.isEmpty() && line.back().isHighSurrogate())
        line.chop(1);
    return line;
}

qsizetype visibleCharacterCount(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each positive position ends one cluster; -1 ends the loop, so an empty text counts 0.
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace quorvel
