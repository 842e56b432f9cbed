#include "app/AfterFirstFrame.h"
#include "support/TestRegistry.h"

#include <QStringList>
#include <QTest>

#include <memory>

using namespace quorvel;

class AfterFirstFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Work waits for the frame and runs once, in the order given; work added by work, or after the
    // frame, runs at once; work whose owner went before the frame never runs.
    void workWaitsForTheFrameAndRunsOnceInOrder()
    {
        AfterFirstFrame afterFirstFrame;
        QStringList ran;
        QObject owner;
        auto gone = std::make_unique<QObject>();
        afterFirstFrame.add(&owner, [&] { ran << "first"; });
        afterFirstFrame.add(gone.get(), [&] { ran << "owner gone"; });
        afterFirstFrame.add(&owner, [&] {
            ran << "second";
            afterFirstFrame.add(&owner, [&] { ran << "added by work"; });
        });
        gone.reset();
        QVERIFY(ran.isEmpty());

        afterFirstFrame.run();
        QCOMPARE(ran, QStringList({"first", "second", "added by work"}));
        afterFirstFrame.run();
        QCOMPARE(ran.size(), 3);

        afterFirstFrame.add(&owner, [&] { ran << "after the frame"; });
        QCOMPARE(ran.last(), QStringLiteral("after the frame"));
    }
};

QUORVEL_TEST(AfterFirstFrameTest)
#include "tst_AfterFirstFrame.moc"
