/*
 * Tests how a Stream turns a Qt property and its notify signal into values for a sink. The sink
 * gets the current value on subscribing and then one for each notification, unless an operator in
 * between filters, combines, maps or defers them. Delivery ends when the subscription is cancelled
 * or the context object given to sink is destroyed. The tests therefore hold the subscription in a
 * local while they change the source.
 */
#include "foundation/Stream.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;

namespace {
// The setters emit even when the value stays the same, so repeats do reach the stream and a test
// can tell whether an operator removed them.
class Source : public QObject {
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY onChanged)
public:
    int level() const { return level_; }
    void setLevel(int v)
    {
        level_ = v;
        Q_EMIT levelChanged(v);
    }
    bool on() const { return on_; }
    void setOn(bool v)
    {
        on_ = v;
        Q_EMIT onChanged(v);
    }
Q_SIGNALS:
    void levelChanged(int);
    void onChanged(bool);

private:
    int level_ = 1;
    bool on_ = false;
};
} // namespace

class StreamsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deliversCurrentValueAtOnceThenChanges()
    {
        Source source;
        QList<int> seen;
        auto sub = Stream<int>::of(&source, &Source::level, &Source::levelChanged).sink(this, [&](int v) { seen << v; });
        QCOMPARE(seen, QList<int>({1}));
        source.setLevel(2);
        // Notifies again with the same value; without removeDuplicates the repeat is passed on.
        source.setLevel(2);
        QCOMPARE(seen, QList<int>({1, 2, 2}));
    }

    void changesOnlyAndRemoveDuplicates()
    {
        Source source;
        QList<int> seen;
        // The order of the operators matters. removeDuplicates sees the initial 1 before
        // changesOnly drops it, so setting 1 again counts as a repeat and is held back.
        auto sub = Stream<int>::of(&source, &Source::level, &Source::levelChanged)
                       .removeDuplicates()
                       .changesOnly()
                       .sink(this, [&](int v) { seen << v; });
        source.setLevel(1); // equal to the current value: a duplicate
        source.setLevel(3);
        source.setLevel(3);
        source.setLevel(4);
        QCOMPARE(seen, QList<int>({3, 4}));
    }

    void combineDeliversOnceThenOnEitherChange()
    {
        Source a;
        Source b;
        QList<bool> seen;
        auto both = Stream<bool>::combine(Stream<bool>::of(&a, &Source::on, &Source::onChanged),
                                          Stream<bool>::of(&b, &Source::on, &Source::onChanged),
                                          [](bool x, bool y) { return x && y; });
        // The pair gives one initial value, not one per input. Turning a on yields true && false,
        // again false, which removeDuplicates swallows; turning b on yields true.
        auto sub = both.removeDuplicates().sink(this, [&](bool v) { seen << v; });
        QCOMPARE(seen, QList<bool>({false}));
        a.setOn(true);
        QCOMPARE(seen, QList<bool>({false}));
        b.setOn(true);
        QCOMPARE(seen, QList<bool>({false, true}));
        a.setOn(false);
        QCOMPARE(seen, QList<bool>({false, true, false}));
    }

    void onMainQueueDefersEveryDeliveryAndStopsWithTheSubscription()
    {
        test::VirtualScheduler clock;
        Source source;
        QList<int> seen;
        auto sub = Stream<int>::of(&source, &Source::level, &Source::levelChanged)
                       .onMainQueue()
                       .sink(this, [&](int v) { seen << v; });
        // Even the initial value, otherwise delivered at once, waits for the queue.
        QVERIFY(seen.isEmpty());
        clock.runUntilIdle();
        QCOMPARE(seen, QList<int>({1}));
        source.setLevel(5);
        // The 5 is already queued at this point, so cancelling has to stop a delivery on its way
        // as well as later ones.
        sub.cancel();
        clock.runUntilIdle();
        QCOMPARE(seen, QList<int>({1}));
    }

    void endsWithItsContext()
    {
        Source source;
        int deliveries = 0;
        auto context = std::make_unique<QObject>();
        auto sub = Stream<int>::of(&source, &Source::level, &Source::levelChanged).sink(context.get(), [&](int) { ++deliveries; });
        // The subscription is still held, so the context's end alone stops delivery. The one
        // delivery counted is the initial value.
        context.reset();
        source.setLevel(9);
        QCOMPARE(deliveries, 1);
    }

    void mapTransformsValues()
    {
        Source source;
        QStringList seen;
        auto sub = Stream<int>::of(&source, &Source::level, &Source::levelChanged)
                       .map([](int v) { return QString::number(v * 10); })
                       .sink(this, [&](const QString& v) { seen << v; });
        source.setLevel(2);
        QCOMPARE(seen, QStringList({"10", "20"}));
    }
};

QUORVEL_TEST(StreamsTest)
#include "tst_Streams.moc"
