#include "app/TrayIcon.h"
#include "support/SimulatedSystemTrayPresence.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;

class TrayIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitsForATrayThatAppearsLater()
    {
        test::VirtualScheduler clock;
        test::SimulatedSystemTrayPresence presence;
        TrayIcon tray(nullptr, &presence);
        QSignalSpy appeared(&tray, &TrayIcon::appeared);

        tray.show();
        QVERIFY(!tray.isShown());
        const int askedAtShow = presence.asked;
        clock.advance(60);
        QCOMPARE(presence.asked, askedAtShow); // nothing looks again while the desktop says nothing
        QCOMPARE(clock.pendingCount(), 0);

        presence.setAvailable(true);
        QVERIFY(tray.isShown());
        QCOMPARE(appeared.count(), 1);

        // Once shown, a tray that goes and comes back is Qt's to follow: no second icon.
        presence.setAvailable(false);
        presence.setAvailable(true);
        QCOMPARE(appeared.count(), 1);
    }

    void showsAtOnceWhenTheTrayIsThere()
    {
        test::VirtualScheduler clock;
        test::SimulatedSystemTrayPresence presence;
        presence.available = true;
        TrayIcon tray(nullptr, &presence);
        QSignalSpy appeared(&tray, &TrayIcon::appeared);
        tray.show();
        QVERIFY(tray.isShown());
        tray.show(); // a second request changes nothing
        QCOMPARE(appeared.count(), 1);
    }
};

QUORVEL_TEST(TrayIconTest)
#include "tst_TrayIcon.moc"
