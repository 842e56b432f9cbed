/*
 * Checks the view that presents one what's-new entry: Return fires its dismiss callback once, its
 * button restyles as soon as the glass setting changes, and its link is handed to the workspace.
 * The simulated workspace records opened URLs in a list, so no browser starts. Both tests use the
 * process-wide settings object, so a value changed in one is seen by the other.
 */
#include "OnboardingPlatform.h"
#include "onboarding/WhatsNewView.h"
#include "preferences/AppSettings.h"
#include "settings/ButtonStyle.h"
#include "settings/GlassButton.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QTest>

using namespace quorvel;

class WhatsNewViewTest : public QObject {
    Q_OBJECT

    test::SimulatedWorkspace workspace_;

private Q_SLOTS:
    void initTestCase() { onboardingPlatform(); }

    void returnDismissesOnceAndTheButtonFollowsTheGlass()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setUseGlass(true);
        int dismissed = 0;
        WhatsNewView view(settings, workspace_, WhatsNew::entries().first(), [&] { ++dismissed; });
        QCOMPARE(view.size(), QSize(470, 540));
        QCOMPARE(view.continueButton()->text(), QStringLiteral("Continue"));
        QCOMPARE(view.continueButton()->look(), ButtonLook::glassProminent);
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(dismissed, 1);
        settings.setUseGlass(false);
        QCOMPARE(view.continueButton()->look(), ButtonLook::borderedProminent);
        // The settings object outlives this view, so glass is switched back on for whatever runs
        // next.
        settings.setUseGlass(true);
    }

    void theChangelogLinkOpensInTheBrowser()
    {
        WhatsNewView view(AppSettings::shared(), workspace_, WhatsNew::entries().first(), [] {});
        auto* link = view.findChild<QLabel*>();
        QVERIFY(link);
        workspace_.openedUrls.clear();
        // Emitting the label's own signal replaces a mouse click, which would need the link's
        // position in the text.
        Q_EMIT link->linkActivated(WhatsNewView::changelog().toString());
        QCOMPARE(workspace_.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://quorvel.app/changelog"))});
    }
};

QUORVEL_TEST(WhatsNewViewTest)
#include "tst_WhatsNewView.moc"
