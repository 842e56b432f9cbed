/*
 * Keeps three things in step: the symbol names written in the program's source, the symbol
 * catalogue and the icon font. The source is scanned for _sym literals and each hit is looked up
 * in the catalogue, then each catalogue glyph is looked up in the font. The scanner is tried on
 * short samples first, because one that finds too little would let the source check pass without
 * looking. Lookup itself has to be exact.
 */
#include "SymbolLiteralScanner.h"
#include "design/SymbolCatalog.h"
#include "design/SymbolName.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

using namespace quorvel;

class SymbolCatalogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scannerFindsSymbolLiterals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one literal") << QString("draw(\"bolt.fill\"_sym);") << QStringList{"bolt.fill"};
        QTest::newRow("two on a line") << QString("x ? \"play.fill\"_sym : \"pause.fill\"_sym")
                                       << QStringList{"play.fill", "pause.fill"};
        QTest::newRow("plain text is no symbol") << QString("title(\"bolt.fill\")") << QStringList{};
        QTest::newRow("another suffix") << QString("auto s = \"x\"_symbolic;") << QStringList{};
        // The name is captured as it is spelt in the source, without unescaping: the four
        // characters a, backslash, quote, b.
        QTest::newRow("escaped quote stays inside") << QString("\"a\\\"b\"_sym") << QStringList{"a\\\"b"};
        QTest::newRow("text before the literal") << QString("f(\"gear\", \"timer\"_sym)")
                                                 << QStringList{"timer"};
        // Without the lookbehind for operator, the empty quotes before _sym would match and be
        // reported as a symbol with an empty name.
        QTest::newRow("the literal operator itself") << QString("QString operator\"\"_sym(const char*)")
                                                     << QStringList{};
    }

    void scannerFindsSymbolLiterals()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, names);
        QCOMPARE(test::symbolLiteralsIn(source), names);
    }

    void everySymbolWrittenInTheProgramHasAGlyph()
    {
        const QString sourceDir = qEnvironmentVariable("QUORVEL_SOURCE_DIR");
        QVERIFY2(!sourceDir.isEmpty(), "QUORVEL_SOURCE_DIR is not set");
        const QString programDir = QDir(sourceDir).filePath(QStringLiteral("src"));
        QVERIFY2(QDir(programDir).exists(), qPrintable(programDir + " does not exist"));

        const auto uses = test::symbolUsesUnder(programDir);
        // An empty result would leave nothing to look up and the test would pass, so a scan that
        // found nothing counts as a failure.
        QVERIFY2(!uses.empty(), "no \"...\"_sym literal found under src/: wrong folder?");
        QStringList missing;
        for (const auto& use : uses) {
            if (!SymbolCatalog::contains(use.name))
                missing.append(QStringLiteral("\"%1\" at %2").arg(use.name, use.place));
        }
        QVERIFY2(missing.isEmpty(), qPrintable("symbols without a glyph:\n" + missing.join('\n')));
    }

    void everyGlyphExistsInTheIconFont()
    {
        QFont font(QStringLiteral("Material Icons"));
        // Qt substitutes another family when a font is absent. QFontInfo reports the family really
        // used, so this stops the glyph checks below from running against a substitute.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Material Icons"));
        const QFontMetricsF metrics(font);
        QStringList absent;
        for (const QString& name : SymbolCatalog::names()) {
            const char32_t glyph = *SymbolCatalog::glyph(name);
            if (!metrics.inFontUcs4(glyph))
                absent.append(QStringLiteral("%1 (U+%2)").arg(name).arg(quint32(glyph), 4, 16));
        }
        QVERIFY2(absent.isEmpty(), qPrintable("glyphs missing from the font: " + absent.join(", ")));
    }

    void lookUpIsByExactName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("known") << "speaker.wave.2.fill"_sym << true;
        QTest::newRow("single word") << "calendar"_sym << true;
        QTest::newRow("different case") << QStringLiteral("Bolt.Fill") << false;
        QTest::newRow("surrounding space") << QStringLiteral(" bolt.fill") << false;
        QTest::newRow("prefix of a name") << QStringLiteral("speaker.wave") << false;
        QTest::newRow("activity kind, not a symbol") << QStringLiteral("system.hud") << false;
        QTest::newRow("empty") << QString() << false;
    }

    // contains(), glyph() and names() are asked about the same name, so the three ways into the
    // catalogue have to agree on it.
    void lookUpIsByExactName()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QCOMPARE(SymbolCatalog::contains(name), known);
        QCOMPARE(SymbolCatalog::glyph(name).has_value(), known);
        QCOMPARE(SymbolCatalog::names().contains(name), known);
    }
};

QUORVEL_TEST(SymbolCatalogTest)
#include "tst_SymbolCatalog.moc"
