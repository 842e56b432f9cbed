/*
 * Runs table-driven checks on how a version text is split into 64-bit integers and how two such
 * texts are ordered. Qt Test calls the slot ending in _data first to fill a table, then runs the
 * slot of the same name once per row. Empty pieces are dropped, unreadable pieces count as 0, and
 * parts missing at the end compare as 0.
 */
#include "services/SemanticVersion.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;

// Q_OBJECT sits in a .cpp here, so the moc output has to be included at the end of the file.
class SemanticVersionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void componentsReadEachPieceAsAWholeNumber_data()
    {
        // QFETCH looks columns up by name and type, so both must match the test slot.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("plain") << "0.10.2" << QList<qint64>{0, 10, 2};
        QTest::newRow("doubled, leading and trailing points") << ".1..2." << QList<qint64>{1, 2};
        QTest::newRow("only points") << "..." << QList<qint64>{};
        QTest::newRow("empty") << "" << QList<qint64>{};
        QTest::newRow("leading v is not a number") << "v1.2" << QList<qint64>{0, 2};
        QTest::newRow("suffix") << "2.0-beta" << QList<qint64>{2, 0};
        QTest::newRow("signs") << "+3.-1" << QList<qint64>{3, -1};
        QTest::newRow("bare signs") << "+.-" << QList<qint64>{0, 0};
        // The space stays with its piece, so " 1" and "2 " both read as 0 instead of being
        // trimmed.
        QTest::newRow("spaces") << " 1.2 " << QList<qint64>{0, 0};
        QTest::newRow("leading zeros") << "01.007" << QList<qint64>{1, 7};
        QTest::newRow("64-bit limits") << "9223372036854775807.-9223372036854775808"
                                       << QList<qint64>{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
        // One past either limit gives 0, not a clamped or wrapped value.
        QTest::newRow("overflow") << "9223372036854775808.-9223372036854775809.99999999999999999999"
                                  << QList<qint64>{0, 0, 0};
        QTest::newRow("non-ASCII digits") << "\u0661.\uFF12" << QList<qint64>{0, 0};
    }

    void componentsReadEachPieceAsAWholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(SemanticVersion::components(text), expected);
    }

    void compareOrdersPartByPart_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.10 after 0.9") << "0.10.0" << "0.9.9" << 1;
        QTest::newRow("missing trailing zero") << "1.2" << "1.2.0" << 0;
        QTest::newRow("two missing trailing zeros") << "1.2.0.0" << "1.2" << 0;
        QTest::newRow("missing trailing part") << "1.2" << "1.2.1" << -1;
        QTest::newRow("beta equals release") << "2.0-beta" << "2.0" << 0;
        QTest::newRow("prefixed tag reads as 0") << "v1.2" << "0.2" << 0;
        QTest::newRow("empty against 0") << "" << "0" << 0;
        QTest::newRow("empty against 0.0.1") << "" << "0.0.1" << -1;
        QTest::newRow("negative part") << "1.-1" << "1.0" << -1;
        QTest::newRow("doubled point") << "1..2" << "1.2" << 0;
        QTest::newRow("first part decides") << "2.0" << "1.99.99" << 1;
        // Subtracting these parts would overflow qint64, so the row demands a true comparison.
        QTest::newRow("extremes") << "-9223372036854775808" << "9223372036854775807" << -1;
    }

    void compareOrdersPartByPart()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(SemanticVersion::compare(a, b), expected);
        // Swapping the arguments must flip the sign exactly, so results are held to -1, 0 and 1.
        QCOMPARE(SemanticVersion::compare(b, a), -expected);
    }
};

QUORVEL_TEST(SemanticVersionTest)
#include "tst_SemanticVersion.moc"
