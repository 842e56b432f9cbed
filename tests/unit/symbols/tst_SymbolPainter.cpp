/*
 * Paints symbols into off-screen images and judges them by their pixels instead of against stored
 * pictures. drawn() renders one symbol on a transparent canvas, and Ink::of() reduces the result
 * to the rectangle of painted pixels and a verdict on their colour, which the tests compare with
 * what they asked for. A missing symbol font fails initTestCase(), and Qt Test then skips the
 * remaining tests, so they can take the font for granted.
 */
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "support/TestRegistry.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace quorvel;

namespace {

// What a drawing left on a transparent image: the rectangle holding every visibly painted pixel.
struct Ink {
    QRect bounds;
    bool colourMatches = true; // every strongly covered pixel has the requested colour

    static Ink of(const QImage& image, const QColor& colour)
    {
        Ink ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() < 64)
                    continue;
                // Uniting with a null QRect gives the other rectangle, so the first painted pixel
                // sets the bounds; an image without ink keeps them empty.
                ink.bounds |= QRect(x, y, 1, 1);
                // Partly transparent edge pixels are left out, because their colour is rounded
                // when it is stored premultiplied and may come back slightly different.
                if (pixel.alpha() == 255 && pixel.rgb() != colour.rgb())
                    ink.colourMatches = false;
            }
        }
        return ink;
    }
};

QImage drawn(const QSize& size, const QRectF& box, const QString& name, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, which could otherwise count as ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawSymbol(painter, box, name, colour);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class SymbolPainterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(symbolFontAvailable()); }

    void drawsTheGlyphCentredAndSizedToTheBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("box");
        QTest::newRow("bolt, square box") << "bolt.fill"_sym << QRectF(0, 0, 64, 64);
        QTest::newRow("note, offset box") << "music.note"_sym << QRectF(30, 10, 48, 48);
        QTest::newRow("tray symbol, wide box") << "rectangle.topthird.inset.filled"_sym
                                               << QRectF(0, 0, 120, 40);
        QTest::newRow("speaker, tall box") << "speaker.wave.2.fill"_sym << QRectF(0, 0, 40, 100);
        QTest::newRow("small") << "xmark"_sym << QRectF(4, 4, 16, 16);
    }

    void drawsTheGlyphCentredAndSizedToTheBox()
    {
        QFETCH(QString, name);
        QFETCH(QRectF, box);
        const QColor colour(40, 200, 120);
        const QImage image = drawn(QSize(140, 120), box, name, colour);
        const Ink ink = Ink::of(image, colour);

        QVERIFY2(!ink.bounds.isEmpty(), "nothing drawn");
        QVERIFY(ink.colourMatches);
        // Ink of the right colour could also be the fallback for unknown names, so the result has
        // to differ from that drawing in the same box.
        QVERIFY2(image != drawn(QSize(140, 120), box, QStringLiteral("no.such.symbol"), colour),
                 "drew the fallback outline");
        // The glyph is measured against the shorter side: in the 120 by 40 box, side is 40, so the
        // ink must span at least 20 pixels and its centre may be off by at most 6 each way.
        const qreal side = std::min(box.width(), box.height());
        QVERIFY(box.adjusted(-1, -1, 1, 1).contains(QRectF(ink.bounds)));
        // Material glyphs fill most of their em square, around its middle.
        QVERIFY2(std::max(ink.bounds.width(), ink.bounds.height()) >= side * 0.5,
                 qPrintable(QStringLiteral("ink %1x%2 in a side of %3")
                                .arg(ink.bounds.width()).arg(ink.bounds.height()).arg(side)));
        // Converted to QRectF first because QRect::center() works in whole pixels: ink on columns
        // 10 to 19 has its centre at 15, while QRect would say 14.
        const QPointF offCentre = QRectF(ink.bounds).center() - box.center();
        QVERIFY2(std::abs(offCentre.x()) <= side * 0.15 && std::abs(offCentre.y()) <= side * 0.15,
                 qPrintable(QStringLiteral("ink centre off by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
    }

    void differentSymbolsDrawDifferentGlyphs()
    {
        const QRectF box(0, 0, 48, 48);
        const QImage play = drawn(QSize(48, 48), box, "play.fill"_sym, Qt::white);
        const QImage pause = drawn(QSize(48, 48), box, "pause.fill"_sym, Qt::white);
        QVERIFY(play != pause);
    }

    void anUnknownNameDrawsASmallOutlineNotText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << QStringLiteral("no.such.symbol");
        QTest::newRow("empty") << QString();
    }

    void anUnknownNameDrawsASmallOutlineNotText()
    {
        QFETCH(QString, name);
        const QColor colour(Qt::red);
        const QRectF box(0, 0, 64, 64);
        const QImage image = drawn(QSize(64, 64), box, name, colour);
        const Ink ink = Ink::of(image, colour);

        QVERIFY2(!ink.bounds.isEmpty(), "nothing drawn");
        // A centred square outline: its middle stays empty and it keeps well inside the box, where a
        // line of text would run wide and flat.
        QCOMPARE(image.pixelColor(32, 32).alpha(), 0);
        // Covers pixels 12 to 51, so a margin of 12 pixels is left on each side of the 64 pixel
        // box.
        QVERIFY(QRect(12, 12, 40, 40).contains(ink.bounds));
        QVERIFY(std::abs(ink.bounds.width() - ink.bounds.height()) <= 2);
    }

    void anEmptyBoxDrawsNothing()
    {
        const QColor colour(Qt::white);
        QVERIFY(Ink::of(drawn(QSize(20, 20), QRectF(5, 5, 0, 10), "bolt.fill"_sym, colour), colour)
                    .bounds.isEmpty());
    }

    void theTrayIconHoldsTheGlyphAtBothDensities()
    {
        const QIcon icon = symbolIcon("rectangle.topthird.inset.filled"_sym, Qt::white, 22);
        for (const qreal density : {1.0, 2.0}) {
            const QPixmap pixmap = icon.pixmap(QSize(22, 22), density);
            QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(22, 22));
            const Ink ink = Ink::of(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), Qt::white);
            QVERIFY(ink.colourMatches);
            // At density 2 the pixmap is 44 pixels wide and the ink must reach 24.2 of them, so a
            // glyph kept at its 22 pixel size would fail.
            QVERIFY(ink.bounds.width() >= 22 * density * 0.55);
        }
    }
};

QUORVEL_TEST(SymbolPainterTest)
#include "tst_SymbolPainter.moc"
