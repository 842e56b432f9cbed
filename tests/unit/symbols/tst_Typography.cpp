/*
 * Checks that installing the application font makes Qt resolve Inter, both for the application and
 * for a new widget, without changing the point size. The application font is process-wide, so the
 * earlier one is put back at the end.
 */
#include "design/Typography.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

using namespace quorvel;

class TypographyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interBecomesTheApplicationFontAtTheDefaultSize()
    {
        const QFont before = QApplication::font();
        QVERIFY(installApplicationFont());
        const QFont after = QApplication::font();
        QCOMPARE(QFontInfo(after).family(), QStringLiteral("Inter"));
        QCOMPARE(after.pointSizeF(), before.pointSizeF());
        QCOMPARE(QFontInfo(QWidget().font()).family(), QStringLiteral("Inter"));
        QApplication::setFont(before);
    }
};

QUORVEL_TEST(TypographyTest)
#include "tst_Typography.moc"
