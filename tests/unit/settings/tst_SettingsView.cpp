/*
 * Drives a SettingsView on simulated platform services and checks tab choice, page transitions and
 * what happens when the window is shown again. A test that shows a view creates its
 * VirtualScheduler first, so the view is destroyed before the clock. Input arrives through the tab
 * bar's buttons or select(), animation time is advanced by run(), and the outcome is read back
 * from the view, its tab bar and its pane. Settings, accessibility options and hot keys are shared
 * between tests, so a value left behind by one can be seen by the next.
 */
#include "SettingsPlatform.h"

#include "design/AccessibilityPreferences.h"
#include "design/AnimationTicker.h"
#include "notch/HotKeyManager.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "preferences/AppSettings.h"
#include "services/PermissionRequester.h"
#include "services/UpdateChecker.h"
#include "settings/AboutTab.h"
#include "settings/GeneralTab.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsTabBar.h"
#include "settings/SettingsTabButton.h"
#include "settings/SettingsView.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace quorvel;

namespace {

using Tab = SettingsView::Tab;

// Advances in steps of 1/120 s rather than one jump, so animations pass through their intermediate
// frames; 2.0 seconds is about 240 steps.
void run(test::VirtualScheduler& clock, double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 120)
        clock.advance(1.0 / 120);
}

// The scroll area's widget is the SettingsPane that holds the pages; the cast gives null if
// another widget is ever installed there.
SettingsPane* paneHost(SettingsView& view)
{
    return qobject_cast<SettingsPane*>(view.pane()->widget());
}

} // namespace

// Qt Test calls initTestCase() once and init() before each test function, so the services made in
// the former serve every view, while option changes are reset in between.
class SettingsViewTest : public QObject {
    Q_OBJECT

    const test::SimulatedPlatform* platform_ = nullptr;
    // Held by the fixture because makeView() dereferences both pointers; they outlive the views,
    // which are locals of the tests.
    std::unique_ptr<UpdateChecker> updates_;
    std::unique_ptr<PermissionRequester> permissions_;

    std::unique_ptr<SettingsView> makeView(Tab initial = Tab::general)
    {
        // The initialisers are matched to the fields of Services by position, so a reordered field
        // has to be reordered here too.
        const SettingsView::Services services{AppSettings::shared(),     AccessibilityPreferences::shared(),
                                              HotKeyManager::shared(),   *permissions_,
                                              *platform_->trust,         *updates_,
                                              *platform_->shell,         *platform_->workspace};
        // The two callbacks do nothing: no test here depends on their effect.
        return std::make_unique<SettingsView>(services, [] {}, [] {}, initial);
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform_ = &test::settingsPlatform();
        updates_ = std::make_unique<UpdateChecker>(AppSettings::shared(), QUrl("https://api.github.com"), "0.9.0");
        permissions_ = std::make_unique<PermissionRequester>();
    }

    void init()
    {
        // Undoes reduceMotionOnlyCrossFades(), which turns the first flag on; the sliding test
        // needs it off.
        platform_->accessibilityOptions->set(false, false);
        AppSettings::shared().setAnimationSpeed(1);
    }

    void tabsKeepTheirRawTextsTitlesAndOrder()
    {
        QStringList raw;
        QStringList titles;
        for (Tab tab : SettingsView::allTabs()) {
            raw << SettingsView::rawValue(tab);
            titles << SettingsView::title(tab);
            // The round trip must give back the same tab, wrapped in an optional because an
            // unknown text yields an empty one.
            QCOMPARE(SettingsView::fromRawValue(SettingsView::rawValue(tab)), std::optional<Tab>(tab));
        }
        // Written out literally so that a changed text or order fails. The fourth tab differs by
        // more than case: its raw text is "permissions", its title "Access".
        QCOMPARE(raw, QStringList({"general", "modules", "appearance", "permissions", "about"}));
        QCOMPARE(titles, QStringList({"General", "Modules", "Appearance", "Access", "About"}));
        // Titles are not accepted as raw texts, and matching is case-sensitive: "general" is a
        // tab, "General" is not.
        QVERIFY(!SettingsView::fromRawValue("Access"));
        QVERIFY(!SettingsView::fromRawValue("General"));
    }

    void opensOnItsInitialTabAtItsFixedSize()
    {
        test::VirtualScheduler clock;
        auto view = makeView();
        view->show();
        QCOMPARE(view->size(), QSize(560, 640));
        QCOMPARE(view->tab(), Tab::general);
        QVERIFY(qobject_cast<GeneralTab*>(view->page()));
        QCOMPARE(view->tabBar()->selected(), 0);
        QVERIFY(view->tabBar()->buttons().at(0)->isActive());
    }

    void choosingTheSelectedTabChangesNothing()
    {
        test::VirtualScheduler clock;
        auto view = makeView();
        view->show();
        // Comparing the pointer afterwards shows that the page was not rebuilt.
        QWidget* page = view->page();
        view->tabBar()->buttons().at(0)->click();
        QCOMPARE(view->page(), page);
        QVERIFY(!view->isTransitioning());
    }

    // Forward slides the new page in from the trailing side, backward from the leading side; the
    // pill travels and both symbols bounce.
    void pagesSlideTheWayTheTabsLie()
    {
        test::VirtualScheduler clock;
        auto view = makeView();
        view->show();
        // Taken before the click: the clock has not moved when it is compared again, so the pill
        // must still be at its starting place although the tab has already changed.
        const QRectF generalPill = view->tabBar()->pillRect();
        view->tabBar()->buttons().at(4)->click();
        QCOMPARE(view->tab(), Tab::about);
        QVERIFY(view->travellingForward());
        QVERIFY(qobject_cast<AboutTab*>(view->page()));
        QVERIFY(view->isTransitioning());
        QVERIFY(paneHost(*view)->isDeparting());
        QVERIFY(paneHost(*view)->enteringShift() > 0);
        QCOMPARE(view->tabBar()->pillRect(), generalPill);
        // Long enough for the slide to settle, after which the old page is gone, the shift is
        // exactly zero and the pill matches the button's geometry.
        run(clock, 2.0);
        QVERIFY(!view->isTransitioning());
        QVERIFY(!paneHost(*view)->isDeparting());
        QCOMPARE(paneHost(*view)->enteringShift(), 0.0);
        QCOMPARE(view->tabBar()->pillRect(), QRectF(view->tabBar()->buttons().at(4)->geometry()));

        view->select(Tab::general);
        QVERIFY(!view->travellingForward());
        // About to General goes from index 4 to 0, so the shift has the opposite sign to the
        // forward case.
        QVERIFY(paneHost(*view)->enteringShift() < 0);
        run(clock, 2.0);
        QCOMPARE(paneHost(*view)->enteringShift(), 0.0);
    }

    void reduceMotionOnlyCrossFades()
    {
        test::VirtualScheduler clock;
        // Set before the view exists, so the whole life of the view runs with reduced motion.
        platform_->accessibilityOptions->set(true, false);
        auto view = makeView();
        view->show();
        view->select(Tab::modules);
        QVERIFY(paneHost(*view)->isDeparting());
        QCOMPARE(paneHost(*view)->enteringShift(), 0.0);
        // A quarter of a second must be enough for the fade to finish and the departing page to
        // go.
        run(clock, 0.25);
        QVERIFY(!paneHost(*view)->isDeparting());
    }

    void arrowKeysOnTheTabBarMoveTheSelection()
    {
        test::VirtualScheduler clock;
        auto view = makeView();
        view->show();
        SettingsTabButton* general = view->tabBar()->buttons().at(0);
        QTest::keyClick(general, Qt::Key_Right);
        QCOMPARE(view->tab(), Tab::modules);
        QTest::keyClick(view->tabBar()->buttons().at(1), Qt::Key_Left);
        QCOMPARE(view->tab(), Tab::general);
        QTest::keyClick(general, Qt::Key_Left); // nothing before the first tab
        QCOMPARE(view->tab(), Tab::general);
        // The key goes to a button that is not selected, showing that Space activates the button
        // it is sent to.
        QTest::keyClick(view->tabBar()->buttons().at(3), Qt::Key_Space);
        QCOMPARE(view->tab(), Tab::permissions);
    }

    void everyAppearanceResetsToTheInitialTab()
    {
        test::VirtualScheduler clock;
        // The general page with the shortcut's warning out is longer than the pane.
        const HotKeyCombo combo = AppSettings::shared().hotKeyCombo();
        // The combination is held before registerHotKey() asks for it, so the registration meets a
        // key that is already taken.
        platform_->hotKeys->holdElsewhere(hotKeyCombo::keyCode(combo), hotKeyCombo::carbonModifiers(combo), 10);
        AppSettings::shared().setHotKeyEnabled(true);
        HotKeyManager::shared().registerHotKey(combo);
        auto view = makeView();
        view->show();
        view->select(Tab::appearance);
        run(clock, 1.0);
        // A long page scrolls instead of growing the window.
        QVERIFY(view->page()->height() > view->pane()->viewport()->height());
        QCOMPARE(view->size(), QSize(560, 640));
        view->hide();
        // Showing again must return to the initial tab at once: no time is run before the checks,
        // and no transition may be under way.
        view->show();
        QCOMPARE(view->tab(), Tab::general);
        QVERIFY(qobject_cast<GeneralTab*>(view->page()));
        QCOMPARE(view->tabBar()->selected(), 0);
        QVERIFY(!view->isTransitioning());
        // Released here because init() does not touch hot keys, and a held combination would carry
        // over to later tests.
        HotKeyManager::shared().unregister();
        platform_->hotKeys->heldElsewhere.clear();
    }
};

QUORVEL_TEST(SettingsViewTest)
#include "tst_SettingsView.moc"
