/*
 * Checks the tray panel: where it is placed, what its rows and switches do, how its cards change
 * colour and when its update row appears. Placement is a pure calculation fed from a table, while
 * the other tests build a real view and click it. The simulated network and workspace, the shared
 * settings and the animation ticker outlive each test, so tests clear or restore what they touch.
 * Work queued by the update checker runs only when the virtual clock is driven, which is why each
 * check and each reply is followed by runUntilIdle().
 */
#include "OnboardingPlatform.h"
#include "design/AnimationTicker.h"
#include "design/GlassTransition.h"
#include "onboarding/SurfaceCard.h"
#include "preferences/AppSettings.h"
#include "services/UpdateChecker.h"
#include "settings/SettingsMenuView.h"
#include "support/SimulatedNetworkSession.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QTest>

using namespace quorvel;

namespace {

// Builds a successful reply holding the two fields these tests depend on: the tag becomes the
// offered version and the page is what the update row opens.
platform::NetworkReply release(const char* tag, const char* page)
{
    const QJsonObject body{{"tag_name", tag}, {"html_url", page}};
    return test::SimulatedNetworkSession::ok(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The titles of the command rows in their card's column, top to bottom.
QStringList commandTitles(const SettingsMenuView& view)
{
    // findChildren also returns the switches, and in the order of the object tree rather than on
    // screen. Only a button that command() gives back for its own text counts as a command row;
    // hidden rows are included.
    QList<QAbstractButton*> rows;
    for (QAbstractButton* row : view.findChildren<QAbstractButton*>())
        if (view.command(row->text()) == row)
            rows.append(row);
    // The index is a position within the row's own parent layout, so the comparison has meaning
    // only while the command rows share one card.
    const auto place = [](QAbstractButton* row) { return row->parentWidget()->layout()->indexOf(row); };
    std::sort(rows.begin(), rows.end(), [&](QAbstractButton* a, QAbstractButton* b) { return place(a) < place(b); });
    QStringList titles;
    for (QAbstractButton* row : rows)
        titles.append(row->text());
    return titles;
}

} // namespace

class SettingsMenuViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The platform is a function-local static, so the first call in the executable installs it and
    // later ones find it in place.
    void initTestCase() { onboardingPlatform(); }

    void placement_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("topLeft");
        // QRect::center() rounds down with integers: (600 + 623) / 2 = 611, less half the panel's
        // width of 268. Vertically the panel sits 4 below the icon's height of 24, at 28.
        QTest::newRow("under an icon in the middle") << QRect(600, 0, 24, 24) << QPoint() << QPoint(611 - 134, 28);
        // Centred under this icon the panel would start at 1427 - 134 = 1293 and end at 1561, so
        // it is pushed back to the screen's edge at 1440.
        QTest::newRow("kept inside at the right edge") << QRect(1416, 0, 24, 24) << QPoint() << QPoint(1440 - 268, 28);
        // Below this icon the panel would start at 904, past the screen's height of 900, so it
        // goes above with the same gap of 4.
        QTest::newRow("over an icon in a bottom tray") << QRect(600, 876, 24, 24) << QPoint() << QPoint(611 - 134, 876 - 4 - 300);
        QTest::newRow("no geometry: at the pointer") << QRect() << QPoint(100, 100) << QPoint(100, 100);
        // From the pointer the panel would reach 1668 across and 1150 down, outside on both axes,
        // so it opens to the left and upwards: 1400 - 268 and 850 - 300.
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
        // An unknown title yields null, so command() doubles as a test for whether a row exists.
        QVERIFY(!view.command(QStringLiteral("Update to 9.9.9")));
        view.command(QStringLiteral("Settings\u2026"))->click();
        view.command(QStringLiteral("Reposition"))->click();
        view.command(QStringLiteral("Quit Quorvel"))->click();
        QCOMPARE(QList<int>({repositioned, opened, quit}), QList<int>({1, 1, 1}));

        // The settings object is shared, so the value is remembered here and written back at the
        // end.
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

    // The glass switch flipped in the settings window while the panel is open: both cards go from
    // the glass sheet to the solid window colour over the animation, not at the end of it.
    void cardsTurnSolidWhileTheGlassSwitchMoves()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        AppSettings& settings = AppSettings::shared();
        // Passing through false makes the step to true a real change whatever value an earlier
        // test left behind.
        settings.setUseGlass(false);
        settings.setUseGlass(true);
        SettingsMenuView view(settings, UpdateChecker::shared(), [] {}, [] {}, [] {});
        view.show();
        const auto cards = view.findChildren<SurfaceCard*>();
        QCOMPARE(cards.size(), 2);
        // Inside each card's padding, clear of its rows.
        const auto sheets = [&] {
            // Samples the rendered pixels, so the check covers what is painted and not just the
            // transition's internal amount.
            const QImage picture = view.grab().toImage();
            QList<QColor> colours;
            for (SurfaceCard* card : cards)
                colours.append(picture.pixelColor(card->mapTo(&view, QPoint(5, card->height() / 2))));
            return colours;
        };
        const QColor solid = view.palette().color(QPalette::Window);
        // Taken before the switch moves, as the reference the colours halfway are compared with.
        const QList<QColor> glass = sheets();
        for (const QColor& sheet : glass)
            QVERIFY2(sheet != solid, qPrintable(sheet.name()));

        // Goes through the transition and not the setting's own setter, because this is the call
        // that takes an animation.
        GlassTransition::of(settings).setUseGlass(false, Animation::spring(0.3, 1.0));
        clock.advance(0.05);
        for (const QColor& sheet : sheets()) {
            QVERIFY2(sheet != solid && !glass.contains(sheet), qPrintable(sheet.name()));
            // Being different from both ends is not enough; the lightness must lie strictly
            // between them, which assumes glass is lighter than the solid colour.
            QVERIFY(sheet.lightness() < glass.first().lightness() && sheet.lightness() > solid.lightness());
        }
        // Well beyond the spring's 0.3 s, so the colour must have arrived exactly.
        clock.advance(2);
        for (const QColor& sheet : sheets())
            QCOMPARE(sheet, solid);
        settings.setUseGlass(true);
    }

    // The update row shows only once the checker has published a newer version, while the panel is
    // open, above "Settings…"; it opens that release's page and leaves the panel as it is.
    void theUpdateRowAppearsOnceAVersionIsPublished()
    {
        test::VirtualScheduler clock;
        const auto& platform = onboardingPlatform();
        // The simulated network is shared by the executable, and a leftover request would be
        // answered first by respondToOldest().
        platform.network->pending.clear();
        // A checker of its own fixes the running version at 1.0.0 and keeps the published update
        // out of the shared checker.
        UpdateChecker checker(AppSettings::shared(), QUrl("https://api.github.com"), QStringLiteral("1.0.0"));
        SettingsMenuView view(AppSettings::shared(), checker, [] {}, [] {}, [] {});
        view.show();
        const QStringList withoutUpdate{QStringLiteral("Settings\u2026"), QStringLiteral("Reposition"),
                                        QStringLiteral("Quit Quorvel")};
        QCOMPARE(commandTitles(view), withoutUpdate);

        checker.checkNow();
        // The request reaches the network only after the scheduler has run.
        clock.runUntilIdle();
        QCOMPARE(platform.network->pending.size(), 1);
        QCOMPARE(commandTitles(view), withoutUpdate); // a check under way publishes nothing yet
        platform.network->respondToOldest(release("v1.0.0", "https://github.com/marlith/Quorvel/releases/tag/v1.0.0"));
        clock.runUntilIdle();
        QCOMPARE(commandTitles(view), withoutUpdate); // the running version is not an update

        checker.checkNow();
        clock.runUntilIdle();
        platform.network->respondToOldest(release("v1.2.0", "https://github.com/marlith/Quorvel/releases/tag/v1.2.0"));
        clock.runUntilIdle();
        // The leading "v" of the tag is gone from the version, and so from the row's title.
        QCOMPARE(checker.availableVersion(), std::optional<QString>("1.2.0"));
        QCoreApplication::sendPostedEvents(); // the layout shows a row added to a shown card on its next turn
        QCOMPARE(commandTitles(view), QStringList{QStringLiteral("Update to 1.2.0")} + withoutUpdate);
        QAbstractButton* update = view.command(QStringLiteral("Update to 1.2.0"));
        QVERIFY(update->isVisible());

        platform.workspace->openedUrls.clear();
        update->click();
        QCOMPARE(platform.workspace->openedUrls, QList<QUrl>{QUrl("https://github.com/marlith/Quorvel/releases/tag/v1.2.0")});
        QVERIFY(view.isVisible());
        // The same pointer shows that the click neither removed the row nor built it anew.
        QCOMPARE(view.command(QStringLiteral("Update to 1.2.0")), update);
    }
};

QUORVEL_TEST(SettingsMenuViewTest)
#include "tst_TrayPanel.moc"
