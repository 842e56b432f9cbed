/*
 * Compares the Qt screen backend with what QGuiApplication and QCursor report, so it needs a
 * running GUI application with at least one screen.
 */
#include "platform/linux/QtScreens.h"
#include "support/TestRegistry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace quorvel;

class QtScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyScreenIsReportedWithItsFrameAndNoNotch()
    {
        platform::linux_backend::QtScreens screens;
        const auto list = screens.screens();
        const auto real = QGuiApplication::screens();
        QVERIFY(!real.isEmpty());
        QCOMPARE(list.size(), real.size());
        // Entries are compared by index, so the backend has to keep Qt's order. A screen without a
        // notch has a zero top inset and no auxiliary areas at all, rather than empty ones.
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(list.at(i).name, real.at(i)->name());
            QCOMPARE(list.at(i).frame, QRectF(real.at(i)->geometry()));
            QCOMPARE(list.at(i).devicePixelRatio, real.at(i)->devicePixelRatio());
            QCOMPARE(list.at(i).safeAreaTopInset, 0.0);
            QVERIFY(!list.at(i).auxiliaryTopLeftArea);
            QVERIFY(!list.at(i).auxiliaryTopRightArea);
        }
    }

    void mainScreenIsThePrimaryOneWithoutAFocusedWindow()
    {
        platform::linux_backend::QtScreens screens;
        const auto main = screens.mainScreen();
        QVERIFY(main);
        QCOMPARE(main->frame, QRectF(QGuiApplication::primaryScreen()->geometry()));
    }

    void pointerFollowsTheCursor()
    {
        platform::linux_backend::QtScreens screens;
        const QRect frame = QGuiApplication::primaryScreen()->geometry();
        // Measured from the frame's corner, so it holds for a primary screen away from the origin.
        // A frame 1920 wide at (0, 0) gives (640, 7).
        const QPoint target = frame.topLeft() + QPoint(frame.width() / 3, 7);
        QCursor::setPos(target);
        QCOMPARE(screens.pointerLocation(), QPointF(target));
    }
};

QUORVEL_TEST(QtScreensTest)
#include "tst_QtScreens.moc"
