/*
 * Exercises the settings building blocks one at a time: the relative date text, the update row,
 * the permission row and the accent picker. Pure functions are compared against data tables, while
 * the widgets are built for real and driven by clicks, simulated network replies and changes to
 * the settings. Everything runs on the simulated platform, whose network and workspace record what
 * the code under test asks for. The settings object is one shared instance fetched in
 * initTestCase, so values written by one test are still there in the next, and a test has to set
 * whatever it depends on before building its widget.
 */
#include "SettingsPlatform.h"

#include "preferences/AppSettings.h"
#include "settings/AccentPicker.h"
#include "settings/ColorWell.h"
#include "settings/GlassButton.h"
#include "settings/PermissionRow.h"
#include "settings/RelativeDateFormatter.h"
#include "settings/SwatchButton.h"
#include "settings/UpdateRow.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quorvel;

namespace {

using State = UpdateChecker::State;
using Tint = UpdateRow::Tint;
using Action = UpdateRow::Action;

// A fixed "now" keeps the expected texts independent of the day and time zone the tests run in.
const QDateTime kNow(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);

// Ties getter, setter and change signal together, so a picker built on the binding writes straight
// to the settings and can hear of changes made elsewhere. The binding refers to the settings
// object, which has to outlive it.
Binding<QString> accentBinding(AppSettings& settings)
{
    return Binding<QString>::of(&settings, &AppSettings::accentHex, &AppSettings::setAccentHex,
                                &AppSettings::accentHexChanged);
}

// Builds a successful reply with the two fields of a GitHub release used here: the tag, which
// carries the version, and the page that "Get It…" later opens.
platform::NetworkReply release(const char* tag, const char* page)
{
    const QJsonObject body{{"tag_name", tag}, {"html_url", page}};
    return test::SimulatedNetworkSession::ok(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace

// Test data columns travel through QVariant, which needs the type declared to the meta-type
// system. The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(UpdateRow::Content)

class SettingsRowsTest : public QObject {
    Q_OBJECT

    AppSettings* settings_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // The returned platform is dropped here: the call is made for its effect, and comes before
        // the shared settings are fetched.
        test::settingsPlatform();
        settings_ = &AppSettings::shared();
    }

    // Rows sit on the edges between units. 2 * 3600 - 1 is 7199 seconds, one short of two hours,
    // and still reads "1 hour ago". The 61 days reach back from 4 May to 4 March, exactly two
    // months. A negative value lies ahead of now and turns the wording round to "in 2 hours".
    void relativeDatesUseTheLargestWholeUnit_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("same moment") << qint64(0) << "0 seconds ago";
        QTest::newRow("one second") << qint64(1) << "1 second ago";
        QTest::newRow("just under a minute") << qint64(59) << "59 seconds ago";
        QTest::newRow("one minute") << qint64(60) << "1 minute ago";
        QTest::newRow("truncated, not rounded") << qint64(2 * 3600 - 1) << "1 hour ago";
        QTest::newRow("days") << qint64(3 * 86400 + 5) << "3 days ago";
        QTest::newRow("weeks") << qint64(15 * 86400) << "2 weeks ago";
        QTest::newRow("months") << qint64(61 * 86400) << "2 months ago";
        QTest::newRow("a year") << qint64(400 * 86400) << "1 year ago";
        QTest::newRow("in the future") << qint64(-7200) << "in 2 hours";
    }

    void relativeDatesUseTheLargestWholeUnit()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // The sign is flipped because the column counts backwards: 60 gives a date one minute
        // before kNow, -7200 one two hours after it.
        QCOMPARE(RelativeDateFormatter::fullUnits(kNow.addSecs(-secondsAgo), kNow), text);
    }

    // Each row pairs a checker state and last check time with the complete content expected:
    // title, symbol, tint, description, action and whether the button is enabled.
    void updateRowFollowsTheCheckersState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QDateTime>("lastCheck");
        QTest::addColumn<UpdateRow::Content>("content");
        // The distant past is the settings' marker for "no check yet"; it has to come out as the
        // word "never", not as a huge number of years.
        const QDateTime never = AppSettings::distantPast();
        const QString title = QStringLiteral("Quorvel 0.9.0");
        QTest::newRow("idle, never checked")
            << State::idle() << never
            << UpdateRow::Content{title, "arrow.down.circle", Tint::secondary, "Last checked never.", Action::checkNow, true};
        QTest::newRow("idle, checked before")
            << State::idle() << kNow.addSecs(-3 * 3600)
            << UpdateRow::Content{title, "arrow.down.circle", Tint::secondary, "Last checked 3 hours ago.", Action::checkNow, true};
        // While a check runs the action stays checkNow and only the final flag turns false, so the
        // button keeps its label and is merely disabled.
        QTest::newRow("checking") << State::checking() << never
                                  << UpdateRow::Content{title, "arrow.triangle.2.circlepath", Tint::secondary, "Checking…",
                                                        Action::checkNow, false};
        QTest::newRow("up to date") << State::upToDate() << kNow
                                    << UpdateRow::Content{title, "checkmark.circle.fill", Tint::green,
                                                          "You're on the latest release.", Action::checkNow, true};
        QTest::newRow("available")
            << State::available("1.2", QUrl("https://github.com/marlith/Quorvel/releases/tag/v1.2")) << kNow
            << UpdateRow::Content{"Version 1.2 is available", "arrow.down.circle.fill", Tint::accent,
                                  "Opens the release page, where you can download the new version.", Action::getIt, true};
        // A failure with a message shows that message in place of the last check text, whereas the
        // silent failure below keeps the last check text. Both leave the button enabled so the
        // user can try again.
        QTest::newRow("failed with a message")
            << State::failed("GitHub returned 500.") << never
            << UpdateRow::Content{title, "arrow.down.circle", Tint::secondary, "GitHub returned 500.", Action::checkNow, true};
        QTest::newRow("failed silently, never checked")
            << State::failed("") << never
            << UpdateRow::Content{title, "arrow.down.circle", Tint::secondary, "Last checked never.", Action::checkNow, true};
    }

    void updateRowFollowsTheCheckersState()
    {
        QFETCH(State, state);
        QFETCH(QDateTime, lastCheck);
        QFETCH(UpdateRow::Content, content);
        QCOMPARE(UpdateRow::content(state, QStringLiteral("0.9.0"), lastCheck, kNow), content);
    }

    // The one button slot: "Check Now", disabled while the check runs, then "Get It…" opening the
    // newer release's page once one is found.
    void updateRowButtonChecksThenOpensTheRelease()
    {
        // Declared before the checker and the row, so it is destroyed after them and any work they
        // schedule has a clock for as long as they live.
        test::VirtualScheduler clock;
        const auto& platform = test::settingsPlatform();
        // Requests left over from another test would be older than this one's, and respondToOldest
        // below would answer the wrong request.
        platform.network->pending.clear();
        settings_->setUseGlass(false);
        UpdateChecker checker(*settings_, QUrl("https://api.github.com"), QStringLiteral("0.9.0"));
        UpdateRow row(checker, *settings_);
        QCOMPARE(row.button()->text(), QStringLiteral("Check Now"));
        QCOMPARE(row.button()->look(), ButtonLook::bordered);
        QVERIFY(row.button()->isEnabled());

        row.button()->click();
        clock.runUntilIdle();
        // Draining the scheduler does not finish the check: the simulated network holds the
        // request until the test replies, which makes the state in between observable.
        QCOMPARE(checker.state(), State::checking());
        QCOMPARE(row.button()->text(), QStringLiteral("Check Now"));
        QVERIFY(!row.button()->isEnabled());

        // 1.0.0 is newer than the 0.9.0 the checker was built with, so this reply moves the row to
        // the available state.
        platform.network->respondToOldest(release("v1.0.0", "https://github.com/marlith/Quorvel/releases/tag/v1.0.0"));
        clock.runUntilIdle();
        QCOMPARE(row.button()->text(), QStringLiteral("Get It…"));
        QCOMPARE(row.button()->look(), ButtonLook::borderedProminent);
        // Flipping the preference restyles the existing button at once; the prominent role is kept
        // and only its material changes.
        settings_->setUseGlass(true);
        QCOMPARE(row.button()->look(), ButtonLook::glassProminent);
        QCOMPARE(row.row()->description(), std::optional<QString>("Opens the release page, where you can download the new version."));

        platform.workspace->openedUrls.clear();
        row.button()->click();
        QCOMPARE(platform.workspace->openedUrls,
                 QList<QUrl>{QUrl("https://github.com/marlith/Quorvel/releases/tag/v1.0.0")});
    }

    void permissionRowOffersItsButtonOnlyWhenUseful_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasAction");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("button");
        using S = PermissionRow::Status;
        QTest::newRow("granted with an action") << int(S::granted) << true << "checkmark.circle.fill" << false;
        QTest::newRow("not determined") << int(S::notDetermined) << true << "circle.dashed" << true;
        QTest::newRow("denied with an action") << int(S::denied) << true << "exclamationmark.triangle.fill" << true;
        QTest::newRow("denied without one") << int(S::denied) << false << "exclamationmark.triangle.fill" << false;
    }

    void permissionRowOffersItsButtonOnlyWhenUseful()
    {
        QFETCH(int, status);
        QFETCH(bool, hasAction);
        QFETCH(QString, badge);
        QFETCH(bool, button);
        int runs = 0;
        // The explicit std::function gives both branches of the conditional one type; nullptr then
        // becomes an empty function, which is how a row without an action is expressed.
        PermissionRow::State state{PermissionRow::Status(status), QStringLiteral("Why"),
                                   hasAction ? std::function<void()>([&runs] { ++runs; }) : nullptr,
                                   QStringLiteral("Grant…")};
        PermissionRow row(QStringLiteral("Calendar"), QStringLiteral("calendar"), state, *settings_);
        QCOMPARE(row.row()->badge()->symbol, badge);
        QCOMPARE(row.button() != nullptr, button);
        // A button is expected only if there is an action and the permission is not yet granted.
        // When it is absent, button() returns null and must not be dereferenced.
        if (button) {
            QCOMPARE(row.button()->text(), QStringLiteral("Grant…"));
            row.button()->click();
            QCOMPARE(runs, 1);
        }
        // Granted later: the button goes.
        state.status = PermissionRow::Status::granted;
        // setState may remove the button, so a pointer taken from button() earlier must not be
        // used after this call.
        row.setState(state);
        QVERIFY(row.button() == nullptr);
        QCOMPARE(row.row()->badge()->tint, PermissionRow::badge(PermissionRow::Status::granted).tint);
    }

    // Swatch -1 stands for the custom ring. Matching ignores letter case but nothing else:
    // "3D9BFF" without its hash matches no swatch, although its digits are those of swatch 0.
    void accentPickerRingsTheMatchingSwatchInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("swatch");
        QTest::newRow("default") << "#3D9BFF" << 0;
        QTest::newRow("lower case") << "#ff6fa8" << 3;
        QTest::newRow("teal, last") << "#3fd0c9" << 7;
        QTest::newRow("no swatch") << "#123456" << -1;
        QTest::newRow("not a colour") << "bogus" << -1;
        QTest::newRow("no hash") << "3D9BFF" << -1;
    }

    void accentPickerRingsTheMatchingSwatchInAnyLetterCase()
    {
        QFETCH(QString, stored);
        QFETCH(int, swatch);
        settings_->setAccentHex(stored);
        // The picker is deliberately not shown, since showing it would rewrite the stored text
        // before the comparison.
        AccentPicker picker(accentBinding(*settings_));
        QCOMPARE(AccentPicker::selectedSwatch(stored), swatch);
        QCOMPARE(picker.isCustom(), swatch < 0);
        // Exactly one ring may be lit: either one of the eight swatches or, at index -1, the
        // colour well.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(picker.ringShown(i), i == swatch);
        QCOMPARE(picker.ringShown(-1), swatch < 0);
    }

    // Parsing is more lenient than swatch matching: surrounding spaces and a missing hash are
    // accepted, so "  12ab34 " becomes "#12AB34". Five digits do not parse, and that text is left
    // untouched.
    void accentPickerRewritesAParseableAccentInUpperCaseWhenShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("afterShow");
        QTest::newRow("lower-case swatch") << "#3d9bff" << "#3D9BFF";
        QTest::newRow("lower-case custom") << "#a1b2c3" << "#A1B2C3";
        QTest::newRow("spaces and no hash") << "  12ab34 " << "#12AB34";
        QTest::newRow("does not parse") << "#12345" << "#12345";
    }

    void accentPickerRewritesAParseableAccentInUpperCaseWhenShown()
    {
        QFETCH(QString, stored);
        QFETCH(QString, afterShow);
        settings_->setAccentHex(stored);
        AccentPicker picker(accentBinding(*settings_));
        QCOMPARE(settings_->accentHex(), stored); // nothing is written before it shows
        picker.show();
        QCOMPARE(settings_->accentHex(), afterShow);
        // Only the unparseable row has equal texts before and after; there the well falls back to
        // the palette's highlight colour.
        if (afterShow == stored)
            QCOMPARE(picker.customColor(), QApplication::palette().color(QPalette::Highlight));
    }

    void accentPickerWritesTheSwatchOrTheWellsColour()
    {
        settings_->setAccentHex(QStringLiteral("#3D9BFF"));
        AccentPicker picker(accentBinding(*settings_));
        picker.show();
        picker.swatchButtons().at(6)->click();
        QCOMPARE(settings_->accentHex(), QStringLiteral("#4FD07A"));
        QVERIFY(picker.swatchButtons().at(6)->isSelected());
        QVERIFY(!picker.swatchButtons().at(0)->isSelected());

        // Components are rounded to whole bytes: 0.5 of 255 is 127.5 and becomes 128, hex 80; 0.25
        // is 63.75 and becomes 64, hex 40. The result matches no swatch, so the ring moves to the
        // well.
        picker.well()->choose(QColor::fromRgbF(0.5, 0.25, 1.0));
        QCOMPARE(settings_->accentHex(), QStringLiteral("#8040FF"));
        QVERIFY(picker.ringShown(-1));
        QCOMPARE(picker.swatchButtons().at(6)->toolTip(), QStringLiteral("Green"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated .moc has to be included
// after it.
QUORVEL_TEST(SettingsRowsTest)
#include "tst_SettingsRows.moc"
