/*
 * Settles which accent texts read as a colour, how a colour is written as hex, and what the
 * palette and its fallback promise. Parsing is mostly checked by writing the result back with
 * hexString, whose form is upper case with a leading #. The swatches make the same round trip, so
 * their hex must already be stored in that form.
 */
#include "design/AccentPalette.h"
#include "design/ColorText.h"
#include "support/TestRegistry.h"

#include <QSet>
#include <QTest>

using namespace quorvel;

class ColorTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accentTextsParseToTheirColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // hex of the colour, empty when there is none
        QTest::newRow("default") << "#3D9BFF" << "#3D9BFF";
        QTest::newRow("white space around") << " \t#3D9BFF\n" << "#3D9BFF";
        QTest::newRow("lower case") << "#3d9bff" << "#3D9BFF";
        QTest::newRow("without #") << "3D9BFF" << "#3D9BFF";
        // A leading plus counts as one of the six characters, so +3D9BF reads as the number
        // 0x03D9BF. The same five digits without it are refused.
        QTest::newRow("plus and five digits") << "+3D9BF" << "#03D9BF";
        QTest::newRow("# plus and five digits") << "#+3D9BF" << "#03D9BF";
        QTest::newRow("black") << "#000000" << "#000000";
        QTest::newRow("five digits") << "#3D9BF" << "";
        QTest::newRow("eight digits") << "#3D9BFF00" << "";
        QTest::newRow("two #") << "##3D9BFF" << "";
        QTest::newRow("non-hex digit") << "#3D9BFG" << "";
        QTest::newRow("minus sign") << "-3D9BF" << "";
        QTest::newRow("two plus signs") << "++3D9B" << "";
        QTest::newRow("0x prefix") << "0x3D9B" << "";
        QTest::newRow("inner space") << "#3D 9BF" << "";
        // The escape takes exactly four hex digits, so the text is # and six characters, the first
        // a full-width 3. The length fits, and only the kind of digit leads to the refusal.
        QTest::newRow("full-width digit") << "#\uFF13D9BFF" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only #") << "#" << "";
    }

    void accentTextsParseToTheirColour()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto color = colorFromHex(text);
        // An empty expectation means that no colour may come back, so presence is compared before
        // the value is read.
        QCOMPARE(color.has_value(), !expected.isEmpty());
        if (color)
            QCOMPARE(hexString(*color), expected);
    }

    void channelsComeFromTheirBytes()
    {
        const QColor color = *colorFromHex("#3D9BFF");
        QCOMPARE(color.red(), 0x3D);
        QCOMPARE(color.green(), 0x9B);
        QCOMPARE(color.blue(), 0xFF);
        // The text carries no alpha, so the colour must be fully opaque.
        QCOMPARE(color.alphaF(), 1.0f);
    }

    void hexStringRoundsEachChannel_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("expected");
        // 0.5 × 255 is 127.5, which rounds up to 128, or 0x80.
        QTest::newRow("halves round up") << QColor::fromRgbF(0.5, 0.5, 0.5) << "#808080";
        QTest::newRow("fractions") << QColor::fromRgbF(0.2, 0.4, 0.6) << "#336699";
        // 0.998 × 255 is about 254.49, so it rounds down to 254, or 0xFE.
        QTest::newRow("just below a half") << QColor::fromRgbF(0.998f, 0.0f, 0.0f) << "#FE0000";
        QTest::newRow("another colour model") << QColor::fromHsv(120, 255, 255) << "#00FF00";
        // Channels are limited to the range 0 to 1: 1.5 is written as FF and -0.25 as 00.
        QTest::newRow("outside the range") << QColor::fromRgbF(1.5, -0.25, 0.5) << "#FF0080";
        QTest::newRow("invalid reads as white") << QColor() << "#FFFFFF";
    }

    void hexStringRoundsEachChannel()
    {
        QFETCH(QColor, color);
        QFETCH(QString, expected);
        QCOMPARE(hexString(color), expected);
    }

    void everySwatchIsAValidAccentWithAUniqueName()
    {
        const auto swatches = AccentPalette::swatches();
        QCOMPARE(swatches.size(), 8);
        QCOMPARE(swatches.first(), (AccentPalette::Swatch{"Blue", AccentPalette::fallbackHex}));
        QSet<QString> names;
        for (const auto& swatch : swatches) {
            const auto color = colorFromHex(swatch.hex);
            QVERIFY2(color, qPrintable(swatch.name));
            QCOMPARE(hexString(*color), swatch.hex);
            names.insert(swatch.name);
        }
        // The set drops repeated names, so equal sizes mean that no two swatches share one.
        QCOMPARE(names.size(), swatches.size());
    }

    void anUnreadableAccentFallsBackToBlue()
    {
        QCOMPARE(accentColor("#FF6B5E"), QColor(0xFF, 0x6B, 0x5E));
        QCOMPARE(accentColor("coral"), QColor(0x3D, 0x9B, 0xFF));
        QCOMPARE(accentColor(""), QColor(0x3D, 0x9B, 0xFF));
    }
};

QUORVEL_TEST(ColorTextTest)
#include "tst_ColorText.moc"
