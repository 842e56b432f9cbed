#include "design/SymbolPainter.h"

#include "design/InkCache.h"
#include "design/SymbolCatalog.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>

#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

const QString iconFamily = QStringLiteral("Material Icons");
const QString debianIconFontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

// Outlines are read at this size and scaled; the exact value only bounds the outline's precision.
constexpr qreal referencePixelSize = 96.0;

// The icon font and the outlines read from it so far, each normalised to a unit em square.
class GlyphOutlines {
public:
    static GlyphOutlines& shared()
    {
        // Built on the first call and kept; a font that failed to load is not tried again.
        static GlyphOutlines outlines;
        return outlines;
    }

    bool fontLoaded() const { return font_.isValid(); }

    std::optional<QPainterPath> outline(char32_t codepoint)
    {
        if (!fontLoaded())
            return std::nullopt;
        auto cached = paths_.constFind(codepoint);
        // Empty paths are stored too, so a glyph the font lacks is looked up once and afterwards
        // reported as missing straight from the cache.
        if (cached == paths_.constEnd())
            cached = paths_.insert(codepoint, readOutline(codepoint));
        if (cached->isEmpty())
            return std::nullopt;
        return *cached;
    }

private:
    GlyphOutlines() : font_(loadFont()) {}

    static QRawFont loadFont()
    {
        // Straight from the file where it is: matching the family through the font database costs
        // tens of milliseconds on the first symbol drawn, which is the panel's first opening.
        if (QRawFont direct(debianIconFontFile, referencePixelSize); direct.isValid() && direct.familyName() == iconFamily)
            return direct;
        if (!QFontDatabase::hasFamily(iconFamily))
            QFontDatabase::addApplicationFont(debianIconFontFile);
        QFont font(iconFamily);
        font.setPixelSize(static_cast<int>(referencePixelSize));
        QRawFont raw = QRawFont::fromFont(font);
        // A family that is not installed silently resolves to some other font; refuse that one.
        if (raw.familyName() != iconFamily)
            return QRawFont();
        return raw;
    }

    // The glyph's outline mapped so that its em square (advance by ascent plus descent) is 0..1.
    QPainterPath readOutline(char32_t codepoint) const
    {
        if (!font_.supportsCharacter(codepoint))
            return {};
        const QString text = QString::fromUcs4(&codepoint, 1);
        const QList<quint32> indexes = font_.glyphIndexesForString(text);
        // Index 0 is the font's own missing-glyph shape, which must not pass for a symbol.
        if (indexes.size() != 1 || indexes.front() == 0)
            return {};
        const QList<QPointF> advances = font_.advancesForGlyphIndexes(indexes);
        // A zero advance would make the scale below divide by zero, so the pixel size stands in as
        // the width.
        const qreal width = advances.front().x() > 0 ? advances.front().x() : referencePixelSize;
        const qreal height = font_.ascent() + font_.descent();
        QTransform toUnit;
        toUnit.scale(1.0 / width, 1.0 / height);
        // QTransform applies the latest call first: points move down by the ascent, then shrink.
        // Glyph paths have their baseline at y = 0 with up negative, so the top, y = -ascent,
        // lands on 0 and y = descent lands on 1.
        toUnit.translate(0, font_.ascent());
        return toUnit.map(font_.pathForGlyph(indexes.front()));
    }

    QRawFont font_;
    QHash<char32_t, QPainterPath> paths_;
};

QRectF centredSquare(const QRectF& box)
{
    const qreal side = std::min(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

void fillOutline(QPainter& painter, const QRectF& square, const QPainterPath& unitOutline,
                 const QColor& color)
{
    QTransform place;
    place.translate(square.left(), square.top());
    place.scale(square.width(), square.height());
    InkCache::shared().fillPath(painter, place.map(unitOutline), color);
}

void drawFallback(QPainter& painter, const QRectF& square, const QColor& color)
{
    const qreal side = square.width() * 0.5;
    // A 24-wide square gets a 12-wide outline with a stroke of 2; from 12 down the stroke stays at
    // 1 so it remains visible.
    const qreal stroke = std::max(1.0, square.width() / 12);
    const QRectF outline(square.center().x() - side / 2, square.center().y() - side / 2, side, side);
    painter.setPen(QPen(color, stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, side / 4, side / 4);
}

QPixmap symbolPixmap(const QString& name, const QColor& color, int size, qreal density)
{
    const int side = static_cast<int>(size * density);
    QPixmap pixmap(side, side);
    // Set before painting starts, so the painter works in logical units: size 16 at density 2 has
    // 32 pixels a side but is still drawn into a 16 by 16 box.
    pixmap.setDevicePixelRatio(density);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawSymbol(painter, QRectF(0, 0, size, size), name, color);
    return pixmap;
}

} // namespace

void drawSymbol(QPainter& painter, const QRectF& box, const QString& name, const QColor& color)
{
    const QRectF square = centredSquare(box);
    if (square.isEmpty())
        return;
    // The antialiasing hint, and the fallback's pen and brush, must not leak into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<char32_t> glyph = SymbolCatalog::glyph(name);
    const std::optional<QPainterPath> outline =
        glyph ? GlyphOutlines::shared().outline(*glyph) : std::nullopt;
    if (outline)
        fillOutline(painter, square, *outline, color);
    else
        drawFallback(painter, square, color);
    painter.restore();
}

QIcon symbolIcon(const QString& name, const QColor& color, int size)
{
    QIcon icon;
    icon.addPixmap(symbolPixmap(name, color, size, 1.0));
    icon.addPixmap(symbolPixmap(name, color, size, 2.0));
    return icon;
}

bool symbolFontAvailable()
{
    return GlyphOutlines::shared().fontLoaded();
}

} // namespace quorvel
