#include "app/TrayIcon.h"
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
        bool trayThere = false;
        bool askedAfterShown = false;
        TrayIcon* observed = nullptr;
        TrayIcon tray(nullptr, [&] {
            askedAfterShown = askedAfterShown || (observed && observed->isShown());
            return trayThere;
        });
        observed = &tray;
        QSignalSpy appeared(&tray, &TrayIcon::appeared);

        tray.show();
        QVERIFY(!tray.isShown());
        trayThere = true;
        clock.advance(TrayIcon::trayCheckInterval - 0.1);
        QVERIFY(!tray.isShown()); // no looking between the slow checks
        clock.advance(0.1);
        QVERIFY(tray.isShown());
        QCOMPARE(appeared.count(), 1);

        clock.advance(TrayIcon::trayCheckInterval * 3);
        QVERIFY(!askedAfterShown); // once shown, nothing keeps looking
        QCOMPARE(appeared.count(), 1);
    }

    void showsAtOnceWhenTheTrayIsThere()
    {
        test::VirtualScheduler clock;
        TrayIcon tray(nullptr, [] { return true; });
        QSignalSpy appeared(&tray, &TrayIcon::appeared);
        tray.show();
        QVERIFY(tray.isShown());
        tray.show(); // a second request changes nothing
        QCOMPARE(appeared.count(), 1);
    }
};

QUORVEL_TEST(TrayIconTest)
#include "tst_TrayIcon.moc"
