#include "OnboardingPlatform.h"
#include "preferences/AppSettings.h"
#include "services/UpdateChecker.h"
#include "settings/SettingsMenuView.h"
#include "support/TestRegistry.h"

#include <QAbstractButton>
#include <QTest>

using namespace quorvel;

class SettingsMenuViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { onboardingPlatform(); }

    void placement_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("under an icon in the middle") << QRect(600, 0, 24, 24) << QPoint() << QPoint(611 - 134, 28);
        QTest::newRow("kept inside at the right edge") << QRect(1416, 0, 24, 24) << QPoint() << QPoint(1440 - 268, 28);
        QTest::newRow("over an icon in a bottom tray") << QRect(600, 876, 24, 24) << QPoint() << QPoint(611 - 134, 876 - 4 - 300);
        QTest::newRow("no geometry: at the pointer") << QRect() << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("no geometry, low right pointer: flipped") << QRect() << QPoint(1400, 850) << QPoint(1400 - 268, 550);
    }

    void placement()
    {
        QFETCH(QRect, icon);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, topLeft);
        QCOMPARE(SettingsMenuView::placement(icon, pointer, QSize(268, 300), QRect(0, 0, 1440, 900)), topLeft);
    }

    void commandsCallTheirCallbacksAndTheSwitchesWriteThePreferences()
    {
        int repositioned = 0, opened = 0, quit = 0;
        SettingsMenuView view(AppSettings::shared(), UpdateChecker::shared(), [&] { ++repositioned; }, [&] { ++opened; },
                              [&] { ++quit; });
        QCOMPARE(view.width(), 268);
        QVERIFY(!view.command(QStringLiteral("Update to 9.9.9")));
        view.command(QStringLiteral("Settings\u2026"))->click();
        view.command(QStringLiteral("Reposition"))->click();
        view.command(QStringLiteral("Quit Quorvel"))->click();
        QCOMPARE(QList<int>({repositioned, opened, quit}), QList<int>({1, 1, 1}));

        const bool before = AppSettings::shared().showMedia();
        const auto switches = view.findChildren<QAbstractButton*>();
        const auto nowPlaying = std::find_if(switches.cbegin(), switches.cend(), [](QAbstractButton* b) {
            return b->accessibleName() == QStringLiteral("Now Playing");
        });
        QVERIFY(nowPlaying != switches.cend());
        (*nowPlaying)->click();
        QCOMPARE(AppSettings::shared().showMedia(), !before);
        AppSettings::shared().setShowMedia(before);
    }
};

QUORVEL_TEST(SettingsMenuViewTest)
#include "tst_TrayPanel.moc"
