/*
 * Checks the panel state as a plain value: how two states compare and how a state prints itself. A
 * state is collapsed, expanded or a peek, and a peek in turn is media or an activity with a size,
 * so comparison and text both have to go down through these levels. The rows build states through
 * the static factory functions and need no screen, clock or platform.
 */
#include "notch/PanelState.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;
using Size = PanelState::ActivitySize;

// States are told apart by case and payload; the view model relies on it to skip a change to itself.
class PanelStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statesCompareByCaseAndPayload_data()
    {
        QTest::addColumn<PanelState>("a");
        QTest::addColumn<PanelState>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("at rest is collapsed") << PanelState() << PanelState::collapsed() << true;
        QTest::newRow("collapsed, expanded") << PanelState::collapsed() << PanelState::expanded() << false;
        // The short factory and the long form, with its nested peek value, must give the same
        // state.
        QTest::newRow("same activity size") << PanelState::activityPeek(Size::wide) << PanelState::peek(PanelState::Peek::activity(Size::wide)) << true;
        QTest::newRow("activity sizes differ") << PanelState::activityPeek(Size::wide) << PanelState::activityPeek(Size::regular) << false;
        // Compact activity and media peeks can measure the same on screen, yet they remain
        // different states.
        QTest::newRow("activity, media") << PanelState::activityPeek(Size::compact) << PanelState::mediaPeek() << false;
        QTest::newRow("media, media") << PanelState::mediaPeek() << PanelState::mediaPeek() << true;
        QTest::newRow("peek, collapsed") << PanelState::mediaPeek() << PanelState::collapsed() << false;
    }
    void statesCompareByCaseAndPayload()
    {
        QFETCH(PanelState, a);
        QFETCH(PanelState, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
    }

    void statesNameThemselves_data()
    {
        QTest::addColumn<PanelState>("state");
        QTest::addColumn<QString>("name");
        QTest::newRow("collapsed") << PanelState::collapsed() << "collapsed";
        QTest::newRow("expanded") << PanelState::expanded() << "expanded";
        // The text nests as the value does: case, kind of peek, then size.
        QTest::newRow("compact") << PanelState::activityPeek(Size::compact) << "peek(activity(compact))";
        QTest::newRow("wide") << PanelState::activityPeek(Size::wide) << "peek(activity(wide))";
        QTest::newRow("media") << PanelState::mediaPeek() << "peek(media)";
    }
    void statesNameThemselves()
    {
        QFETCH(PanelState, state);
        QFETCH(QString, name);
        QCOMPARE(state.toString(), name);
    }
};

QUORVEL_TEST(PanelStateTest)

#include "tst_PanelState.moc"
