/*
 * Checks that an auxiliary window opens centred on the screen under the pointer, or on the primary
 * screen when the pointer is on none. The offscreen platform reads its two screens from a JSON
 * file named in the environment. Each row then moves the simulated pointer and presents a new
 * window.
 */
#include "app/AuxiliaryWindow.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "support/SimulatedScreens.h"
#include "support/TestRegistry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace quorvel;

namespace {

// Two offscreen screens side by side, chosen before the shared main creates the application.
const bool twoScreens = [] {
    // __FILE__ may be a relative path, which absolutePath() resolves against the working
    // directory; the variable gives the source root instead.
    const QByteArray sourceDir = qgetenv("QUORVEL_SOURCE_DIR");
    const QString folder = sourceDir.isEmpty() ? QFileInfo(QString::fromUtf8(__FILE__)).absolutePath()
                                               : QString::fromLocal8Bit(sourceDir) + QStringLiteral("/tests/unit/placement");
    return qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + (folder + QStringLiteral("/two-screens.json")).toLocal8Bit());
}();

} // namespace

class AuxiliaryWindowTest : public QObject {
    Q_OBJECT

    test::SimulatedScreens* screens_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(twoScreens);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        screens_ = platform::install<platform::Screens>(std::make_unique<test::SimulatedScreens>());
    }

    void opensCentredOnTheScreenUnderThePointer_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRect>("screen");
        QTest::newRow("pointer on the second screen") << QPointF(2500, 700) << QRect(1920, 0, 1280, 800);
        QTest::newRow("pointer on the primary screen") << QPointF(100, 900) << QRect(0, 0, 1920, 1080);
        // The second screen is 800 high, so y = 1000 lies below it, and x = 2500 is past the
        // primary screen's right edge at 1920.
        QTest::newRow("pointer off every screen") << QPointF(2500, 1000) << QRect(0, 0, 1920, 1080);
    }
    void opensCentredOnTheScreenUnderThePointer()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QRect, screen);
        screens_->pointer = pointer;
        auto* content = new QWidget;
        content->setFixedSize(400, 300);
        AuxiliaryWindow window(QStringLiteral("Window"), false, content);

        window.present();

        // QRect::center() works in whole pixels, so an offset of one pixel in total is allowed for
        // rounding.
        QVERIFY2((window.geometry().center() - screen.center()).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("centred at %1,%2").arg(window.geometry().center().x()).arg(window.geometry().center().y())));
    }
};

QUORVEL_TEST(AuxiliaryWindowTest)
#include "tst_AuxiliaryWindow.moc"
