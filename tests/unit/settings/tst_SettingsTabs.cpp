/*
 * Builds whole settings tabs on the simulated platform and checks both directions: a control
 * writes its preference, and a change of preference, permission or accessibility option alters
 * what the tab shows. Shared settings and accessibility objects are fetched once in initTestCase;
 * init then puts a few common values back before each run, and the tests set or restore the rest
 * themselves. Time is virtual: tests with polls or animations create a scheduler first and move it
 * by hand, so states halfway through can be examined. Many tabs are never put on screen, which is
 * why visibility is judged by the helper shown() and not by Qt's isVisible().
 */
#include "SettingsPlatform.h"

#include "design/AccessibilityPreferences.h"
#include "design/GlassTransition.h"
#include "notch/HotKeyManager.h"
#include "preferences/AppSettings.h"
#include "services/PermissionRequester.h"
#include "services/UpdateChecker.h"
#include "settings/AboutTab.h"
#include "settings/AppearanceTab.h"
#include "settings/GeneralTab.h"
#include "settings/GlassButton.h"
#include "settings/MenuPicker.h"
#include "settings/ModulesTab.h"
#include "settings/PermissionsTab.h"
#include "settings/SegmentedPicker.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsNote.h"
#include "settings/SettingsReveal.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsSliderRow.h"
#include "settings/SettingsStackedRow.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsToggleList.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

#include <cmath>

using namespace quorvel;

namespace {

using Status = PermissionRow::Status;
using Action = PermissionsTab::Action;
using EventStatus = platform::EventAuthorizationStatus;
using LocationStatus = platform::LocationAuthorizationStatus;

// Whether `widget` is (or is becoming) part of its page: neither it nor a holder is hidden or
// folding away.
bool shown(const QWidget* widget)
{
    // Accepting null lets callers pass an accessor's result directly; a missing widget counts as
    // not shown.
    if (!widget)
        return false;
    // The walk stops before the window itself, because a tab that was never put on screen is a
    // hidden window. isVisible() would answer false for everything inside it.
    for (const QWidget* part = widget; part && !part->isWindow(); part = part->parentWidget()) {
        if (part->isHidden())
            return false;
        // A reveal that is folding away is still visible to Qt until its animation ends. Asking
        // for its target state gives the final answer at once, in the middle of the movement too.
        if (const auto* reveal = qobject_cast<const SettingsReveal*>(part); reveal && !reveal->isRevealed())
            return false;
    }
    return true;
}

// Advances in steps of 1/120 second, so animations pass through their frames instead of leaping to
// the end. For 0.05 seconds that is about six steps; rounding in the running sum can add one more,
// so checks should not sit exactly on a boundary.
void run(test::VirtualScheduler& clock, double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 120)
        clock.advance(1.0 / 120);
}

} // namespace

// Both types are used as test data columns, which are stored in QVariant and need this declaration
// at global scope.
Q_DECLARE_METATYPE(PermissionsTab::Reading)
Q_DECLARE_METATYPE(std::optional<PermissionsTab::Action>)

class SettingsTabsTest : public QObject {
    Q_OBJECT

    const test::SimulatedPlatform* platform_ = nullptr;
    AppSettings* settings_ = nullptr;
    AccessibilityPreferences* a11y_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        platform_ = &test::settingsPlatform();
        settings_ = &AppSettings::shared();
        a11y_ = &AccessibilityPreferences::shared();
    }

    // Qt Test calls this before each test function and again for each data row. It covers the
    // accessibility options, the trust state with its prompt counter, animation speed and glass.
    // Hot key, layout, width, intensity and module preferences are not reset here, so a test that
    // relies on them has to set them.
    void init()
    {
        // The arguments are Reduce Motion and Reduce Transparency, in that order.
        platform_->accessibilityOptions->set(false, false);
        platform_->trust->trusted = true;
        platform_->trust->prompts = 0;
        settings_->setAnimationSpeed(1);
        settings_->setUseGlass(true);
    }

    // The table separates three things: whether the combination row shows, whether a warning
    // shows, and the hint about the chosen combination. The hint depends on the combination alone,
    // so Control-Space has it even when the shortcut is off. A refusal by the desktop reads the
    // same as one by another app, while a session without global shortcuts has its own text.
    void generalShowsTheCombinationAndItsWarningOnlyWhenTheyApply_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("refusal"); // the status the system answers, 0 when it grants
        QTest::addColumn<bool>("answersLater");
        QTest::addColumn<int>("combo");
        QTest::addColumn<bool>("combinationShown");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("hint");
        const QString taken = QStringLiteral("Another app is already using \u2303Space. Pick a different combination.");
        const QString noShortcut =
            QStringLiteral("This desktop session offers no global shortcut. Open the panel by pointing at the notch.");
        QTest::newRow("on, registered, default") << true << 0 << false << int(HotKeyCombo::controlOptionN) << true << "" << "";
        QTest::newRow("on, taken elsewhere") << true << 10 << false << int(HotKeyCombo::controlSpace) << true << taken
                                             << "The desktop often uses this for input sources.";
        QTest::newRow("on, declined by the desktop") << true << int(platform::GlobalHotKeys::declined) << false
                                                     << int(HotKeyCombo::controlSpace) << true << taken
                                                     << "The desktop often uses this for input sources.";
        QTest::newRow("on, the session offers none") << true << int(platform::GlobalHotKeys::unavailable) << false
                                                     << int(HotKeyCombo::controlSpace) << true << noShortcut
                                                     << "The desktop often uses this for input sources.";
        // An unanswered registration is not a failure, so no warning may appear while the answer
        // is outstanding.
        QTest::newRow("on, waiting for the desktop's answer") << true << 0 << true << int(HotKeyCombo::controlOptionN) << true
                                                              << "" << "";
        QTest::newRow("on, option space") << true << 0 << false << int(HotKeyCombo::optionSpace) << true << ""
                                          << "Often taken by Spotlight alternatives.";
        // The combination is held elsewhere here too, but with the shortcut off the test never
        // tries to register it, and the tab has nothing to warn about.
        QTest::newRow("off hides both, even when taken") << false << 10 << false << int(HotKeyCombo::controlSpace) << false
                                                         << "" << "The desktop often uses this for input sources.";
    }

    void generalShowsTheCombinationAndItsWarningOnlyWhenTheyApply()
    {
        QFETCH(bool, enabled);
        QFETCH(int, refusal);
        QFETCH(bool, answersLater);
        QFETCH(int, combo);
        QFETCH(bool, combinationShown);
        QFETCH(QString, warning);
        QFETCH(QString, hint);
        const auto chosen = HotKeyCombo(combo);
        test::SimulatedGlobalHotKeys hotKeys;
        hotKeys.answersLater = answersLater;
        // The refusal is tied to key code and modifiers together, so it has to be in place for
        // this very combination before registerHotKey is called.
        if (refusal != 0)
            hotKeys.holdElsewhere(hotKeyCombo::keyCode(chosen), hotKeyCombo::carbonModifiers(chosen), refusal);
        HotKeyManager manager(hotKeys);
        settings_->setHotKeyEnabled(enabled);
        settings_->setHotKeyCombo(chosen);
        // Registration happens before the tab exists. The tab therefore has to read the manager's
        // current outcome when it is built and cannot rely on a later signal.
        if (enabled)
            manager.registerHotKey(chosen);
        GeneralTab tab(*settings_, manager, *a11y_, {}, {});
        QCOMPARE(shown(tab.combinationRow()), combinationShown);
        QCOMPARE(shown(tab.conflictNote()), !warning.isEmpty());
        // A row without a hint may have no description at all; value_or lets that compare equal to
        // the empty text in the table.
        QCOMPARE(tab.combinationRow()->description().value_or(QString()), hint);
        QCOMPARE(tab.combinationPicker()->currentText(), hotKeyCombo::label(chosen));
        // The note's text matters only while it is shown, so nothing is demanded of a hidden note.
        if (!warning.isEmpty())
            QCOMPARE(tab.conflictNote()->text(), warning);
    }

    // A registration the desktop answers later shows its outcome when the answer comes.
    void generalWarningFollowsALateAnswer()
    {
        test::SimulatedGlobalHotKeys hotKeys;
        // Has to be set before registerHotKey, so that the request stays pending instead of being
        // answered within the call.
        hotKeys.answersLater = true;
        HotKeyManager manager(hotKeys);
        settings_->setHotKeyEnabled(true);
        settings_->setHotKeyCombo(HotKeyCombo::controlOptionN);
        manager.registerHotKey(HotKeyCombo::controlOptionN);
        GeneralTab tab(*settings_, manager, *a11y_, {}, {});
        QVERIFY(!shown(tab.conflictNote()));

        // Just one registration was made, so the first pending entry is the right one. Its key
        // identifies the request to settle, and the status given decides which warning text
        // appears.
        hotKeys.settle(hotKeys.pending.begin()->first, platform::GlobalHotKeys::unavailable);

        QVERIFY(shown(tab.conflictNote()));
        QVERIFY(tab.conflictNote()->text().startsWith(QStringLiteral("This desktop session offers no global shortcut.")));
    }

    // The warning names the failed shortcut and goes as soon as a registration succeeds; switching
    // the shortcut off and on brings the last combination back.
    void generalWarningFollowsRegistration()
    {
        test::SimulatedGlobalHotKeys hotKeys;
        hotKeys.holdElsewhere(hotKeyCombo::keyCode(HotKeyCombo::controlSpace),
                              hotKeyCombo::carbonModifiers(HotKeyCombo::controlSpace), 10);
        HotKeyManager manager(hotKeys);
        settings_->setHotKeyEnabled(true);
        settings_->setHotKeyCombo(HotKeyCombo::controlSpace);
        manager.registerHotKey(HotKeyCombo::controlSpace);
        GeneralTab tab(*settings_, manager, *a11y_, {}, {});
        QVERIFY(shown(tab.conflictNote()));
        QVERIFY(tab.conflictNote()->text().contains(QStringLiteral("⌃Space")));

        // Choosing another combination from the menu writes it; the manager's success clears the note.
        tab.combinationPicker()->setCurrentIndex(0);
        // The signal is raised by the test to stand in for a user picking the entry. Index 0 is
        // Control-Option-N, as the next comparison confirms.
        Q_EMIT tab.combinationPicker()->activated(0);
        QCOMPARE(settings_->hotKeyCombo(), HotKeyCombo::controlOptionN);
        // The test makes this call itself, so the write to the preference and the clearing of the
        // note are checked separately. Only Control-Space is held elsewhere, so this registration
        // succeeds.
        manager.registerHotKey(HotKeyCombo::controlOptionN);
        QVERIFY(!shown(tab.conflictNote()));

        // Switching off hides the row but must leave the stored combination alone; otherwise the
        // picker could not come back with the same label.
        settings_->setHotKeyEnabled(false);
        QVERIFY(!shown(tab.combinationRow()));
        settings_->setHotKeyEnabled(true);
        QVERIFY(shown(tab.combinationRow()));
        QCOMPARE(tab.combinationPicker()->currentText(), QStringLiteral("⌃⌥N"));
    }

    void generalOffsetLabelAndCenter()
    {
        test::SimulatedGlobalHotKeys hotKeys;
        HotKeyManager manager(hotKeys);
        // The offset is shared between tests, and the disabled Center button checked below depends
        // on starting at zero.
        settings_->setPositionOffset(0);
        int repositions = 0;
        int welcomes = 0;
        // The two callbacks are for moving the panel and for showing the welcome, in that order.
        // Separate counters would reveal them being swapped or called twice.
        GeneralTab tab(*settings_, manager, *a11y_, [&repositions] { ++repositions; }, [&welcomes] { ++welcomes; });
        QVERIFY(!tab.centerButton()->isEnabled());
        QCOMPARE(tab.offsetRow()->valueLabel(), QStringLiteral("0 pt"));

        settings_->setPositionOffset(37);
        QCOMPARE(tab.offsetRow()->valueLabel(), QStringLiteral("37 pt"));
        QVERIFY(tab.centerButton()->isEnabled());
        tab.centerButton()->click();
        QCOMPARE(settings_->positionOffset(), 0.0);
        QVERIFY(!tab.centerButton()->isEnabled());

        // One arrow key press is one step of 1 pt, so the offset goes from 0 to -1 and the label
        // follows through the setting.
        QTest::keyClick(tab.offsetRow()->slider(), Qt::Key_Left);
        QCOMPARE(settings_->positionOffset(), -1.0);
        QCOMPARE(tab.offsetRow()->valueLabel(), QStringLiteral("-1 pt"));

        tab.moveHereButton()->click();
        tab.showWelcomeButton()->click();
        QCOMPARE(repositions, 1);
        QCOMPARE(welcomes, 1);
        // Puts the offset back to the centre for whichever test runs next.
        settings_->setPositionOffset(0);
    }

    // Truncation drops the fraction on both sides of zero: -37.9 gives -37, where rounding down
    // would give -38. Converting a NaN or an out-of-range double to an integer is undefined in
    // C++, so these inputs need their own results: 0 for NaN, and a cap of 1000000000 for 1e300.
    void offsetLabelTruncatesTowardsZero_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("label");
        QTest::newRow("whole") << 37.0 << "37 pt";
        QTest::newRow("fraction") << 37.9 << "37 pt";
        QTest::newRow("negative fraction") << -37.9 << "-37 pt";
        QTest::newRow("not a number") << std::nan("") << "0 pt";
        QTest::newRow("huge") << 1e300 << "1000000000 pt";
    }

    void offsetLabelTruncatesTowardsZero()
    {
        QFETCH(double, offset);
        QFETCH(QString, label);
        QCOMPARE(GeneralTab::offsetLabel(offset), label);
    }

    void modulesSwitchesWriteTheirPreferences()
    {
        // Both preferences start on, so that one click on each switch has to turn them off.
        settings_->setShowMedia(true);
        settings_->setShowClipboard(true);
        ModulesTab tab(*settings_, *a11y_, *platform_->trust);
        tab.panelModules()->toggle(QStringLiteral("Now Playing"))->click();
        QCOMPARE(settings_->showMedia(), false);
        tab.tools()->toggle(QStringLiteral("Clipboard"))->click();
        QCOMPARE(settings_->showClipboard(), false);
        // And the other way: a change made elsewhere (the tray panel) moves the switch.
        settings_->setShowMedia(true);
        QVERIFY(tab.panelModules()->toggle(QStringLiteral("Now Playing"))->isChecked());
        // Leaves the clipboard module on again, as it was at the start.
        settings_->setShowClipboard(true);
    }

    void modulesShowTheAccessibilityRowOnlyWithTheReadout_data()
    {
        QTest::addColumn<bool>("showHUD");
        QTest::newRow("readout off") << false;
        QTest::newRow("readout on") << true;
    }

    // Starts with the row in one state and flips it to the other, so the two data rows cover both
    // opening and folding away. Polling has to follow the row, because the trust status is of
    // interest only while it is shown.
    void modulesShowTheAccessibilityRowOnlyWithTheReadout()
    {
        QFETCH(bool, showHUD);
        test::VirtualScheduler clock;
        settings_->setShowHUD(showHUD);
        ModulesTab tab(*settings_, *a11y_, *platform_->trust);
        // The tab has to be on screen, since the gradual movement tested below is what happens
        // there.
        tab.show();
        QCOMPARE(shown(tab.accessibilityNote()), showHUD);
        QCOMPARE(shown(tab.accessibilityDivider()), showHUD);
        QCOMPARE(tab.isPolling(), showHUD);

        // On screen, the row grows open or folds away instead of jumping, then settles.
        settings_->setShowHUD(!showHUD);
        // shown() looks at the target and changes immediately, whereas openness() lags behind it
        // with the animation.
        QCOMPARE(shown(tab.accessibilityNote()), !showHUD);
        QCOMPARE(tab.isPolling(), !showHUD);
        SettingsReveal* reveal = tab.accessibilityReveal();
        run(clock, 0.05);
        QVERIFY(reveal->openness() > 0 && reveal->openness() < 1);
        // Holds in both directions: a row that is folding away must stay visible until it is fully
        // closed, or its movement would never be seen.
        QVERIFY(reveal->isVisible());
        run(clock, 2.0);
        // The preference was inverted, so a row that began open ends at 0 and one that began
        // closed ends at 1. Once closed, the holder is really hidden and not just squeezed to no
        // height.
        QCOMPARE(reveal->openness(), showHUD ? 0.0 : 1.0);
        QCOMPARE(reveal->isVisible(), !showHUD);
        settings_->setShowHUD(true);
    }

    // Granted in the desktop while the row is on screen: the next 2 s poll turns it to granted.
    void modulesTrustPollTurnsTheRowGranted()
    {
        test::VirtualScheduler clock;
        settings_->setShowHUD(true);
        // init has just granted trust, so it is withdrawn before the tab is built and takes its
        // first reading.
        platform_->trust->trusted = false;
        ModulesTab tab(*settings_, *a11y_, *platform_->trust);
        tab.show();
        PermissionRow* row = tab.accessibilityNote();
        QCOMPARE(row->status(), Status::notDetermined);
        QVERIFY(row->button());
        // The click asks the system to prompt but does not itself grant anything; the row changes
        // only when a later reading says so.
        row->button()->click();
        QCOMPARE(platform_->trust->prompts, 1);

        platform_->trust->trusted = true;
        // At 1.9 seconds the poll is not yet due, so the row must still show the old status. The
        // next 0.1 completes the 2 second interval and brings the new reading.
        clock.advance(1.9);
        QCOMPARE(row->status(), Status::notDetermined);
        clock.advance(0.1);
        QCOMPARE(row->status(), Status::granted);
        QVERIFY(!row->button());
        QCOMPARE(row->row()->description(), std::optional<QString>("Granted — the desktop's on-screen display is replaced."));

        // A hidden tab has no use for the readings, so its timer must stop with it.
        tab.hide();
        QVERIFY(!tab.isPolling());
    }

    // Turning glass off disables the intensity choice without changing the stored value, so the
    // user's heavy setting is still there when glass returns. Index 2 in the picker is heavy.
    void appearanceGlassOffDimsTheIntensityAndKeepsIt()
    {
        settings_->setGlassIntensity(GlassIntensity::heavy);
        AppearanceTab tab(*settings_, *a11y_);
        QVERIFY(!tab.intensityDimmed());
        QCOMPARE(tab.intensityPicker()->currentIndex(), 2);
        tab.glassSwitch()->click();
        QCOMPARE(settings_->useGlass(), false);
        QVERIFY(tab.intensityDimmed());
        QVERIFY(!tab.intensityPicker()->isEnabled());
        QCOMPARE(settings_->glassIntensity(), GlassIntensity::heavy);
        tab.glassSwitch()->click();
        QVERIFY(!tab.intensityDimmed());
    }

    // The glass switch moves the intensity row to half opacity and every surface to the solid look
    // over the page's animation; flipped back midway, both turn round from where they are. Under
    // Reduce Motion the same change is the short reduced ease.
    void appearanceGlassSwitchAnimatesAndTurnsMidway_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("spring") << false;
        QTest::newRow("reduced") << true;
    }

    void appearanceGlassSwitchAnimatesAndTurnsMidway()
    {
        QFETCH(bool, reduceMotion);
        test::VirtualScheduler clock;
        // Remembered so that the end of the test can put back whatever options were in force.
        const bool wasReducingMotion = a11y_->reduceMotion();
        const bool wasReducingTransparency = a11y_->reduceTransparency();
        platform_->accessibilityOptions->set(reduceMotion, false);
        settings_->setAnimationSpeed(1.0);
        // Set from outside, the look jumps: whatever an earlier flip left moving is at rest.
        settings_->setUseGlass(false);
        // init left glass on, so setting it on alone would change nothing. Off and then on makes
        // two real changes and brings any earlier movement to rest.
        settings_->setUseGlass(true);
        settings_->setGlassIntensity(GlassIntensity::light);
        AppearanceTab tab(*settings_, *a11y_);
        tab.show();
        run(clock, 1); // past the cards' entrance
        // The transition belongs to the settings object and not to the tab, which is why the
        // surfaces can share it. An amount of 1 is full glass, 0 the solid look.
        const GlassTransition& glass = GlassTransition::of(*settings_);
        QCOMPARE(glass.amount(), 1.0);
        QCOMPARE(tab.intensityRow()->opacity(), 1.0);
        // The effect exists only while the row is partly transparent; at full opacity it must be
        // gone.
        QVERIFY(!tab.intensityRow()->graphicsEffect());

        tab.glassSwitch()->click();
        QCOMPARE(settings_->useGlass(), false);
        QVERIFY(tab.intensityDimmed());
        QVERIFY(!tab.intensityPicker()->isEnabled());
        QCOMPARE(tab.intensityRow()->opacity(), 1.0); // it starts where it was
        run(clock, 0.1);
        // A reading strictly between the two ends shows that the row is really moving and has
        // neither jumped nor finished.
        const double midway = tab.intensityRow()->opacity();
        QVERIFY2(midway > 0.5 && midway < 1, qPrintable(QString::number(midway)));
        QVERIFY(glass.isChanging());
        QVERIFY(glass.amount() > 0 && glass.amount() < 1);
        // Opacity covers only the range from 1 to 0.5, so it is stretched to 0 to 1 before
        // comparing. At opacity 0.8 the row is (1 - 0.8) / 0.5 = 0.4 of the way, which has to
        // match a glass amount of 0.6.
        QVERIFY(qAbs((1 - midway) / 0.5 - (1 - glass.amount())) < 1e-9); // the row and the surfaces move together
        QVERIFY(tab.intensityRow()->graphicsEffect());

        // The controls answer to the new setting at once, although the look is still on its way
        // back.
        tab.glassSwitch()->click();
        QCOMPARE(settings_->useGlass(), true);
        QVERIFY(!tab.intensityDimmed());
        QVERIFY(tab.intensityPicker()->isEnabled());
        // No jump: it carries on from where it was (less than a frame further), not from either end.
        QVERIFY2(qAbs(tab.intensityRow()->opacity() - midway) < 0.05, qPrintable(QString::number(tab.intensityRow()->opacity())));
        // The extra 1/60 second is two steps of run(), enough to get past the end of the 0.2
        // second ease without landing on the boundary.
        run(clock, 0.2 + 1.0 / 60);
        // The reduced ease is over after its 0.2 s; the spring is still settling.
        QCOMPARE(glass.isChanging(), !reduceMotion);
        // Ample time for the spring to settle, so that both variants can be held to the same exact
        // end values.
        run(clock, 2);
        QCOMPARE(tab.intensityRow()->opacity(), 1.0);
        QVERIFY(!tab.intensityRow()->graphicsEffect());
        QCOMPARE(glass.amount(), 1.0);
        QVERIFY(!glass.isChanging());
        QCOMPARE(settings_->glassIntensity(), GlassIntensity::light);
        platform_->accessibilityOptions->set(wasReducingMotion, wasReducingTransparency);
    }

    // Choosing a layout writes it, changes the description and, a turn later, snaps the width.
    void appearanceLayoutChoiceSnapsTheWidth()
    {
        test::VirtualScheduler clock;
        settings_->setPanelLayout(PanelLayout::columns);
        // Lets a width change queued by the layout setting run now. If it came later it would
        // overwrite the 760 set on the next line.
        clock.runUntilIdle();
        settings_->setPanelWidth(760);
        AppearanceTab tab(*settings_, *a11y_);
        QVERIFY(!shown(tab.layoutNote()));
        QCOMPARE(tab.layoutPicker()->labels(), QStringList({"All at once", "One at a time"}));

        tab.layoutPicker()->setFocus();
        // The picker needs the focus first; the right arrow then moves from the first segment to
        // the second.
        QTest::keyClick(tab.layoutPicker(), Qt::Key_Right);
        QCOMPARE(settings_->panelLayout(), PanelLayout::focused);
        QCOMPARE(tab.layoutRow()->row()->description(),
                 std::optional<QString>("One module, larger, with pills to switch between them."));
        QVERIFY(shown(tab.layoutNote()));
        // The width follows a turn after the choice, so the queue has to be drained before it is
        // compared. It drops from 760 to 520 for the focused layout.
        clock.runUntilIdle();
        QCOMPARE(settings_->panelWidth(), 520.0);

        // A point 5 pixels in from the corner lies in the first segment, which selects the columns
        // layout by mouse.
        QTest::mouseClick(tab.layoutPicker(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(settings_->panelLayout(), PanelLayout::columns);
        QVERIFY(!shown(tab.layoutNote()));
        clock.runUntilIdle();
        // Going back gives the columns layout's own 680, not the 760 that was set before the first
        // switch.
        QCOMPARE(settings_->panelWidth(), 680.0);
    }

    void appearanceFollowsTheAccessibilitySettings()
    {
        settings_->setAnimationSpeed(1.0);
        AppearanceTab tab(*settings_, *a11y_);
        QVERIFY(!shown(tab.reduceMotionNote()));
        QVERIFY(!shown(tab.transparencyNote()));
        QVERIFY(tab.speedRow()->slider()->isEnabled());
        QCOMPARE(tab.speedRow()->valueLabel(), QStringLiteral("1.0×"));
        QTest::keyClick(tab.speedRow()->slider(), Qt::Key_Right);
        // Steps of 0.1 have no exact binary form, so the speed is compared with a tolerance, while
        // the label is compared as text.
        QVERIFY(qFuzzyCompare(settings_->animationSpeed(), 1.1));
        QCOMPARE(tab.speedRow()->valueLabel(), QStringLiteral("1.1×"));

        // Turns on both options with the tab already built, so the notes have to react to the
        // change itself. Animation speed has no use under Reduce Motion, hence the disabled slider
        // at half opacity.
        platform_->accessibilityOptions->set(true, true);
        QVERIFY(shown(tab.reduceMotionNote()));
        QVERIFY(!tab.speedRow()->slider()->isEnabled());
        QCOMPARE(tab.speedRow()->contentOpacity(), 0.5);
        QVERIFY(shown(tab.transparencyNote()));
        // Under Reduce Transparency the glass controls still work.
        QVERIFY(tab.intensityPicker()->isEnabled());
        tab.glassSwitch()->click();
        QCOMPARE(settings_->useGlass(), false);
        // Undoes the step to 1.1 made with the arrow key.
        settings_->setAnimationSpeed(1.0);
    }

    // Covers how each system status becomes a row status, an optional action and a button title.
    // Restricted counts as denied, and both lead to the settings because asking again would not
    // help. Write-only calendar access is not enough and is treated as not yet determined, with a
    // fresh request. Granted readings carry no action and therefore no title.
    void accessRowsFollowEachReading_data()
    {
        QTest::addColumn<PermissionsTab::Reading>("reading");
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<Action>>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("trusted") << PermissionsTab::accessibility(true) << int(Status::granted) << std::optional<Action>() << "";
        QTest::newRow("not trusted") << PermissionsTab::accessibility(false) << int(Status::notDetermined)
                                     << std::optional<Action>(Action::promptAccessibility) << "Grant…";
        QTest::newRow("calendar not asked") << PermissionsTab::calendar(EventStatus::notDetermined) << int(Status::notDetermined)
                                            << std::optional<Action>(Action::requestCalendar) << "Grant…";
        QTest::newRow("calendar restricted") << PermissionsTab::calendar(EventStatus::restricted) << int(Status::denied)
                                             << std::optional<Action>(Action::openCalendarSettings) << "Open Settings…";
        QTest::newRow("calendar denied") << PermissionsTab::calendar(EventStatus::denied) << int(Status::denied)
                                         << std::optional<Action>(Action::openCalendarSettings) << "Open Settings…";
        QTest::newRow("calendar granted") << PermissionsTab::calendar(EventStatus::fullAccess) << int(Status::granted)
                                          << std::optional<Action>() << "";
        QTest::newRow("calendar write only") << PermissionsTab::calendar(EventStatus::writeOnly) << int(Status::notDetermined)
                                             << std::optional<Action>(Action::requestCalendar) << "Grant…";
        QTest::newRow("location not asked") << PermissionsTab::location(LocationStatus::notDetermined)
                                            << int(Status::notDetermined) << std::optional<Action>(Action::requestLocation)
                                            << "Grant…";
        QTest::newRow("location restricted") << PermissionsTab::location(LocationStatus::restricted) << int(Status::denied)
                                             << std::optional<Action>(Action::openLocationSettings) << "Open Settings…";
        QTest::newRow("location always") << PermissionsTab::location(LocationStatus::authorizedAlways) << int(Status::granted)
                                         << std::optional<Action>() << "";
        // Asking again would do nothing in this state; the row sends the user to the settings instead.
        QTest::newRow("location when in use") << PermissionsTab::location(LocationStatus::authorizedWhenInUse)
                                              << int(Status::notDetermined)
                                              << std::optional<Action>(Action::openLocationSettings) << "Open Settings…";
    }

    void accessRowsFollowEachReading()
    {
        QFETCH(PermissionsTab::Reading, reading);
        QFETCH(int, status);
        QFETCH(std::optional<Action>, action);
        QFETCH(QString, title);
        QCOMPARE(int(reading.status), status);
        // Both sides are optionals, so this also checks that granted readings offer no action at
        // all.
        QCOMPARE(reading.action, action);
        QCOMPARE(reading.actionTitle, title);
        QVERIFY(!reading.rationale.isEmpty());
    }

    // The tab re-reads the statuses every 2 s only while it is shown; a denial turns the Calendar row
    // to "Open Settings…", which opens the calendar privacy settings.
    void accessTabPollsWhileShownAndOpensTheMatchingSettings()
    {
        test::VirtualScheduler clock;
        // Calendar and location are set before the tab is built because init does not reset them,
        // and the first readings are taken without the tab being shown.
        platform_->calendar->status = EventStatus::fullAccess;
        platform_->location->setAuthorizationStatus(LocationStatus::authorizedAlways);
        PermissionRequester requester;
        PermissionsTab tab(requester, *platform_->trust, *settings_, *a11y_);
        for (PermissionRow* row : {tab.accessibilityRow(), tab.calendarRow(), tab.locationRow()}) {
            QCOMPARE(row->status(), Status::granted);
            QVERIFY(!row->button());
        }
        QVERIFY(!tab.isPolling());
        tab.show();
        QVERIFY(tab.isPolling());

        platform_->calendar->status = EventStatus::denied;
        platform_->trust->trusted = false;
        // One full interval brings one poll, which has to pick up both changes together. Location
        // was left alone.
        clock.advance(2.0);
        QCOMPARE(tab.calendarRow()->status(), Status::denied);
        QCOMPARE(tab.calendarRow()->button()->text(), QStringLiteral("Open Settings…"));
        QCOMPARE(tab.accessibilityRow()->status(), Status::notDetermined);
        // The list may hold addresses opened by other tests, and the comparison below expects
        // exactly one.
        platform_->workspace->openedUrls.clear();
        tab.calendarRow()->button()->click();
        QCOMPARE(platform_->workspace->openedUrls,
                 QList<QUrl>{PermissionRequester::privacySettingsUrl(PermissionRequester::calendarsAnchor)});

        tab.hide();
        QVERIFY(!tab.isPolling());
        platform_->calendar->status = EventStatus::fullAccess;
        // Ten seconds would be five polls if the timer were still running. The row keeps the
        // outdated denial, which proves that no reading was taken while hidden.
        clock.advance(10);
        QCOMPARE(tab.calendarRow()->status(), Status::denied);
    }

    void aboutLinksQuitAndAutomaticChecks()
    {
        settings_->setUseGlass(false);
        settings_->setCheckForUpdates(true);
        UpdateChecker checker(*settings_, QUrl("https://api.github.com"), QStringLiteral("0.9.0"));
        AboutTab tab(*settings_, *a11y_, checker, *platform_->shell, *platform_->workspace);
        QCOMPARE(tab.quitButton()->look(), ButtonLook::bordered);
        settings_->setUseGlass(true);
        QCOMPARE(tab.quitButton()->look(), ButtonLook::glass);

        // The counter is never reset in init, so the test compares against its value before the
        // click and not against a fixed number.
        const int before = platform_->shell->terminationRequests;
        tab.quitButton()->click();
        QCOMPARE(platform_->shell->terminationRequests, before + 1);

        QCOMPARE(tab.linkRows().size(), 4);
        platform_->workspace->openedUrls.clear();
        // Link rows have to work from the keyboard as well: with the focus on the row, Return
        // opens its address. Index 3 is the page for reporting an issue.
        tab.linkRows().at(3)->setFocus();
        QTest::keyClick(tab.linkRows().at(3), Qt::Key_Return);
        QCOMPARE(platform_->workspace->openedUrls, QList<QUrl>{QUrl("https://github.com/marlith/Quorvel/issues/new")});
        QCOMPARE(AboutTab::links().at(1).url.path(), QStringLiteral("/changelog"));
        QCOMPARE(AboutTab::links().at(2).url.path(), QStringLiteral("/marlith/Quorvel"));

        // The switch is found by its row's title. It stays null both when no such row exists and
        // when the row's control is of another type, and the check after the loop catches either
        // case before the click.
        SettingsSwitch* automatic = nullptr;
        for (SettingsRow* row : tab.findChildren<SettingsRow*>())
            if (row->title() == QStringLiteral("Check automatically"))
                automatic = qobject_cast<SettingsSwitch*>(row->control());
        QVERIFY(automatic);
        automatic->click();
        QCOMPARE(settings_->checkForUpdates(), false);
        settings_->setCheckForUpdates(true);
    }

    // An empty version text yields "1.0", so the tab has a version to show even when the
    // application has none set; a version that is present passes through unchanged.
    void aboutVersionFallsBackToOnePointZero()
    {
        QCOMPARE(AboutTab::version(QString()), QStringLiteral("1.0"));
        QCOMPARE(AboutTab::version(QStringLiteral("0.9.0")), QStringLiteral("0.9.0"));
    }
};

QUORVEL_TEST(SettingsTabsTest)
#include "tst_SettingsTabs.moc"
