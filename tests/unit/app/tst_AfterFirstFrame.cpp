#include "app/AfterFirstFrame.h"
#include "support/TestRegistry.h"

#include <QStringList>
#include <QTest>


using namespace quorvel;

class AfterFirstFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Work waits for the frame and runs once, in the order given; work added by work, or after the
    // frame, runs at once.
    void workWaitsForTheFrameAndRunsOnceInOrder()
    {
        AfterFirstFrame afterFirstFrame;
        QStringList ran;
        afterFirstFrame.add([&] { ran << "first"; });
        afterFirstFrame.add([&] {
            ran << "second";
            afterFirstFrame.add([&] { ran << "added by work"; });
        });
        QVERIFY(ran.isEmpty());

        afterFirstFrame.run();
        QCOMPARE(ran, QStringList({"first", "second", "added by work"}));
        afterFirstFrame.run();
        QCOMPARE(ran.size(), 3);

        afterFirstFrame.add([&] { ran << "after the frame"; });
        QCOMPARE(ran.last(), QStringLiteral("after the frame"));
    }
};

QUORVEL_TEST(AfterFirstFrameTest)
#include "tst_AfterFirstFrame.moc"
