/*
 * Tests the building blocks of the settings pages: slider rows, switches, toggle lists, section
 * cards with their entrance, and wrapping text. The controls are bound to the shared AppSettings,
 * and the tests check both directions, from a click or key to the preference and from the
 * preference back to the control. Those settings live as long as the executable, so a value set by
 * one test is still there in the next, and a test sets the preferences it depends on first.
 * Animations advance only when a test moves its VirtualScheduler.
 */
#include "SettingsPlatform.h"

#include "design/AccessibilityPreferences.h"
#include "design/AnimationTicker.h"
#include "preferences/AppSettings.h"
#include "settings/SettingsEntrance.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsSliderRow.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsText.h"
#include "settings/SettingsToggleList.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QGraphicsEffect>
#include <QTest>
#include <QVBoxLayout>

using namespace quorvel;

namespace {

// Moves the clock in steps of 1/120 s so that animations pass through frames as on a screen. The
// last step may overshoot: 0.06 s takes 8 steps, or about 0.067 s.
void run(test::VirtualScheduler& clock, double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 120)
        clock.advance(1.0 / 120);
}

// The switches all share these three signatures, so the compiler cannot notice a getter, setter
// and signal taken from different preferences.
Binding<bool> boolBinding(AppSettings& settings, bool (AppSettings::*get)() const, void (AppSettings::*set)(bool),
                          void (AppSettings::*changed)(bool))
{
    return Binding<bool>::of(&settings, get, set, changed);
}

} // namespace

class SettingsKitTest : public QObject {
    Q_OBJECT

    AppSettings* settings_ = nullptr;

private Q_SLOTS:
    // Runs once. The simulated services must be in place before AppSettings::shared() is first
    // called, because the shared object keeps the ones it finds then.
    void initTestCase()
    {
        test::settingsPlatform();
        settings_ = &AppSettings::shared();
    }

    // Resets only what affects timing: speed, accessibility options and instant animations. Other
    // preferences keep whatever the previous test left.
    void init()
    {
        settings_->setAnimationSpeed(1);
        test::settingsPlatform().accessibilityOptions->set(false, false);
        AnimationTicker::shared().setInstantAnimations(false);
    }

    void snappingRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("snapped");
        QTest::newRow("half up") << 2.5 << 1.0 << 3.0;
        QTest::newRow("negative half") << -2.5 << 1.0 << -3.0;
        QTest::newRow("below half") << 37.4 << 1.0 << 37.0;
        QTest::newRow("width up") << 683.0 << 4.0 << 684.0;
        QTest::newRow("width down") << 681.0 << 4.0 << 680.0;
        // 682 / 4 is 170.5, which rounds up to 171 and gives 684. For -2.5 with step 1 the half
        // goes the other way, to -3.
        QTest::newRow("width halfway") << 682.0 << 4.0 << 684.0;
        QTest::newRow("tenths") << 1.26 << 0.1 << 1.3;
        // 1003 / 4 is 250.75, so the result is 251 * 4 = 1004. snap() knows only the step; keeping
        // to a range is not its job.
        QTest::newRow("outside the range stays outside") << 1003.0 << 4.0 << 1004.0;
    }

    void snappingRoundsHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        QFETCH(double, snapped);
        // Steps such as 0.1 have no exact binary form, so 13 * 0.1 need not equal 1.3 to the last
        // bit. The tolerance is relative and leaves no room around zero, so a row that expects 0
        // would need a comparison of its own.
        QVERIFY(qFuzzyCompare(SettingsSliderRow::snap(value, step), snapped));
    }

    // The pointer reports the exact value under it; what reaches the preference is snapped.
    void sliderRowStoresSnappedValuesFromPointerAndKeys()
    {
        test::VirtualScheduler clock;
        settings_->setPanelWidth(680);
        SettingsSliderRow row(QStringLiteral("Width"), QStringLiteral("arrow.left.and.right.square"), std::nullopt,
                              Binding<double>::of(settings_, &AppSettings::panelWidth, &AppSettings::setPanelWidth,
                                                  &AppSettings::panelWidthChanged),
                              {520, 900, 4}, [](double v) { return QString::number(int(v)) + QStringLiteral(" pt"); });
        SettingsSlider* slider = row.slider();
        // With 7 px left free at each end, 394 becomes 380, the same as 900 - 520. x = 170 is thus
        // 163 px into the track and means 520 + 163 = 683.
        slider->resize(394, 20); // a track of 380 px: one pixel per point of width
        QCOMPARE(slider->valueAt(7 + 163), 683.0);

        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(7 + 163, 10));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(7 + 163, 10));
        // The pointer is at 683, but 683 / 4 rounds to 171, so 684 is stored. The label shows the
        // stored value too.
        QCOMPARE(settings_->panelWidth(), 684.0);
        QCOMPARE(row.valueLabel(), QStringLiteral("684 pt"));

        // An arrow key moves by one step, 684 to 688, and End goes to the top of the range.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(settings_->panelWidth(), 688.0);
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(settings_->panelWidth(), 900.0);

        // A change made elsewhere moves the slider and its label.
        settings_->setPanelWidth(600);
        QCOMPARE(slider->doubleValue(), 600.0);
        QCOMPARE(row.valueLabel(), QStringLiteral("600 pt"));
    }

    // The delay is 0.035 s per index whatever the speed: 3 * 0.035 = 0.105. Only the response is
    // divided by the speed: 0.34 / 2 = 0.17 and 0.34 / 0.5 = 0.68.
    void entranceWaitsByIndexAtAnySpeed_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("delay");
        QTest::addColumn<double>("response");
        QTest::newRow("first, speed 1") << 1.0 << 0 << 0.0 << 0.34;
        QTest::newRow("fourth, speed 2") << 2.0 << 3 << 0.105 << 0.17;
        QTest::newRow("fifth, speed 0.5") << 0.5 << 4 << 0.14 << 0.68;
    }

    void entranceWaitsByIndexAtAnySpeed()
    {
        QFETCH(double, speed);
        QFETCH(int, index);
        QFETCH(double, delay);
        QFETCH(double, response);
        settings_->setAnimationSpeed(speed);
        const std::optional<Animation> spring = SettingsEntrance::animation(index, false);
        QVERIFY(spring.has_value());
        QCOMPARE(spring->curve, Animation::Curve::spring);
        // The tolerance of qFuzzyCompare shrinks to nothing at zero, so the first card's delay has
        // an exact test beside it.
        QVERIFY(qFuzzyCompare(spring->delay, delay) || (delay == 0 && spring->delay == 0));
        QVERIFY(qFuzzyCompare(spring->duration, response));
        QCOMPARE(spring->dampingFraction, 0.5);
        // Either a true second argument or a missing index gives no animation at all, and the
        // caller has to show the card directly.
        QVERIFY(!SettingsEntrance::animation(index, true).has_value());
        QVERIFY(!SettingsEntrance::animation(std::nullopt, false).has_value());
    }

    // A card with an index starts hidden 6 below and transparent, waits its turn, then lands and
    // drops its drawing effect; one without an index, or any under Reduce Motion, is simply there.
    void sectionsCascadeInOnlyWithAnIndexAndWithoutReduceMotion()
    {
        test::VirtualScheduler clock;
        AccessibilityPreferences& a11y = AccessibilityPreferences::shared();
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        // Created without a parent; the page takes them over when its layout adds them, and
        // deletes them at the end of the test.
        auto* first = new SettingsSection(QStringLiteral("One"), 0, *settings_, a11y);
        auto* third = new SettingsSection(QStringLiteral("Three"), 2, *settings_, a11y);
        auto* plain = new SettingsSection(std::nullopt, std::nullopt, *settings_, a11y);
        for (SettingsSection* section : {first, third, plain})
            layout->addWidget(section);
        // Showing the page starts the entrance. The clock has not moved yet, so the checks that
        // follow see the state before the first frame.
        page.show();

        QCOMPARE(third->entrance()->opacity(), 0.0);
        QCOMPARE(third->entrance()->offset(), SettingsEntrance::hiddenOffset);
        QVERIFY(third->graphicsEffect() != nullptr);
        QCOMPARE(plain->entrance()->opacity(), 1.0);
        QCOMPARE(plain->entrance()->offset(), 0.0);
        QVERIFY(plain->graphicsEffect() == nullptr);

        // Index 2 waits 2 * 0.035 = 0.07 s. The run really covers about 0.067 s, so only a step or
        // so of room is left; a longer run or a coarser step would let the third card start.
        run(clock, 0.06); // inside the third card's 0.07 s wait
        QVERIFY(first->entrance()->opacity() > 0);
        QCOMPARE(third->entrance()->opacity(), 0.0);
        run(clock, 2.0);
        QCOMPARE(third->entrance()->opacity(), 1.0);
        QCOMPARE(third->entrance()->offset(), 0.0);
        QVERIFY(third->graphicsEffect() == nullptr);

        // Shown again under Reduce Motion: no card moves or fades.
        page.hide();
        // Changed while the page is hidden, so the next show is the one that has to respect it.
        // The clock is not advanced afterwards: the cards must be in place at once.
        test::settingsPlatform().accessibilityOptions->set(true, false);
        page.show();
        QCOMPARE(third->entrance()->opacity(), 1.0);
        QCOMPARE(third->entrance()->offset(), 0.0);
        QVERIFY(third->graphicsEffect() == nullptr);
    }

    void untitledSectionHasNoCaptionAndNoGap()
    {
        AccessibilityPreferences& a11y = AccessibilityPreferences::shared();
        SettingsSection titled(QStringLiteral("Startup"), std::nullopt, *settings_, a11y);
        SettingsSection untitled(std::nullopt, std::nullopt, *settings_, a11y);
        for (SettingsSection* section : {&titled, &untitled}) {
            section->add(new SettingsRow(QStringLiteral("Row")));
            // These sections have no parent layout to size them, so they get a size and are shown
            // before the positions of their children are read.
            section->resize(400, section->sizeHint().height());
            section->show();
        }
        QCOMPARE(titled.caption()->text(), QStringLiteral("STARTUP"));
        // The titled card sits below its caption with a gap of at least 6. Without a title no
        // caption is created, and the card starts at the very top.
        QVERIFY(titled.card()->y() >= titled.caption()->height() + 6);
        QVERIFY(untitled.caption() == nullptr);
        QCOMPARE(untitled.card()->y(), 0);
    }

    // Dividers stand only between rows, so n items give n - 1 of them, and a single item gives
    // none.
    void toggleListDividesItsRowsAndBindsEachSwitch_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("dividers");
        QTest::newRow("three") << 3 << 2;
        QTest::newRow("one") << 1 << 0;
    }

    void toggleListDividesItsRowsAndBindsEachSwitch()
    {
        QFETCH(int, items);
        QFETCH(int, dividers);
        const QList<SettingsToggleList::Item> all{
            {QStringLiteral("Shelf"), QStringLiteral("tray.full"), QStringLiteral("a"),
             boolBinding(*settings_, &AppSettings::showShelf, &AppSettings::setShowShelf, &AppSettings::showShelfChanged)},
            {QStringLiteral("Clipboard"), QStringLiteral("doc.on.clipboard"), QStringLiteral("b"),
             boolBinding(*settings_, &AppSettings::showClipboard, &AppSettings::setShowClipboard,
                         &AppSettings::showClipboardChanged)},
            {QStringLiteral("Timer"), QStringLiteral("timer"), QStringLiteral("c"),
             boolBinding(*settings_, &AppSettings::showTimer, &AppSettings::setShowTimer, &AppSettings::showTimerChanged)},
        };
        // Set before the list is built so that the switch has to take its first state from the
        // preference.
        settings_->setShowShelf(true);
        // Takes the first `items` entries. Shelf comes first in the list, so both data rows can
        // use it for the checks below.
        SettingsToggleList list(all.mid(0, items));
        QCOMPARE(list.rows().size(), items);
        QCOMPARE(list.dividerCount(), dividers);

        SettingsSwitch* shelf = list.toggle(QStringLiteral("Shelf"));
        QVERIFY(shelf);
        QCOMPARE(shelf->accessibleName(), QStringLiteral("Shelf"));
        QVERIFY(shelf->isChecked());
        // The click must write through the binding; the later setShowShelf(true) tests the way
        // back, from the preference to the switch.
        shelf->click();
        QCOMPARE(settings_->showShelf(), false);
        settings_->setShowShelf(true);
        QVERIFY(shelf->isChecked());
    }

    void switchTogglesFromTheKeyboard()
    {
        // A known starting state: Space then has to turn it off and Return has to turn it on
        // again.
        settings_->setShowTimer(true);
        SettingsSwitch* toggle =
            boundSwitch(boolBinding(*settings_, &AppSettings::showTimer, &AppSettings::setShowTimer, &AppSettings::showTimerChanged));
        // The switch has no parent widget to delete it, so the test takes ownership.
        std::unique_ptr<SettingsSwitch> owner(toggle);
        QVERIFY(toggle->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(settings_->showTimer(), false);
        QTest::keyClick(toggle, Qt::Key_Return);
        QCOMPARE(settings_->showTimer(), true);
    }

    void onlyAHighlightingRowLightsUpUnderThePointer()
    {
        test::VirtualScheduler clock;
        SettingsRow plain(QStringLiteral("Plain"));
        // Ignored altogether when highlighting is off: the row does not even remember that it is
        // hovered, so nothing fades in later.
        plain.setHovering(true);
        run(clock, 1.0);
        QCOMPARE(plain.hovering(), false);
        QCOMPARE(plain.highlightOpacity(), 0.0);

        SettingsRow lit(QStringLiteral("Display"));
        // Must be switched on before the hover, since a row without it drops the hover state.
        lit.setHighlightsOnHover(true);
        lit.setHovering(true);
        QVERIFY(lit.hovering());
        // A second is enough for the fade to end, and it has to end exactly on hoverOpacity, not
        // merely near it.
        run(clock, 1.0);
        QCOMPARE(lit.highlightOpacity(), SettingsRow::hoverOpacity);
        lit.setHovering(false);
        run(clock, 1.0);
        QCOMPARE(lit.highlightOpacity(), 0.0);
    }

    // Descriptions and notes wrap onto as many lines as they need instead of being cut.
    void textWrapsInsteadOfBeingCut()
    {
        const QString text = QStringLiteral("Quorvel has no account and no analytics. It makes two kinds of network request.");
        SettingsText wrapped(text, QFont(), SettingsText::Tone::secondary);
        // At 10000 px the whole text fits on one line, which gives the line height without
        // assuming a font.
        const int oneLine = wrapped.heightForWidth(10000);
        // A lower bound and not an exact count, because the number of lines at 120 px depends on
        // the fonts of the machine.
        QVERIFY(wrapped.heightForWidth(120) >= 3 * oneLine);
        SettingsRow row(QStringLiteral("Title"), std::nullopt, text);
        row.resize(200, row.heightForWidth(200));
        // The row has to pass its width on to the description: a fixed height would be the same at
        // 200 and 2000 px and cut the text.
        QVERIFY(row.heightForWidth(200) > row.heightForWidth(2000));
    }
};

QUORVEL_TEST(SettingsKitTest)
#include "tst_SettingsKit.moc"
