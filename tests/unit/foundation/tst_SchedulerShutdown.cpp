#include "foundation/EventLoopScheduler.h"
#include "support/TestRegistry.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace quorvel;

namespace {

// A noisy picture, so that decoding it is real work rather than a run of identical rows.
QByteArray artworkPng()
{
    QImage image(1200, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x * 7 + y * 13) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

class SchedulerShutdownTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aQuitWithDecodesQueuedDropsThemAndEndsWithinASecond_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::newRow("serial queue") << QStringLiteral("artwork");
        QTest::newRow("concurrent pool") << QString();
    }

    void aQuitWithDecodesQueuedDropsThemAndEndsWithinASecond()
    {
        QFETCH(QString, queue);
        // Shared with the workers rather than on this stack: on a loaded machine a decode may outlast
        // the quit's bound and must not write into a frame that has already returned.
        struct Counts {
            QByteArray png = artworkPng();
            std::atomic<int> started{0};
            std::atomic<int> finished{0};
        };
        auto counts = std::make_shared<Counts>();
        auto scheduler = std::make_unique<EventLoopScheduler>();
        for (int i = 0; i < 200; ++i) {
            scheduler->runInBackground(queue, [counts] {
                ++counts->started;
                QBuffer buffer;
                buffer.setData(counts->png);
                QImageReader reader(&buffer, "PNG");
                const QImage decoded = reader.read().convertToFormat(QImage::Format_Grayscale8);
                if (!decoded.isNull())
                    ++counts->finished;
            });
        }
        QTRY_VERIFY(counts->started.load() > 0);

        QElapsedTimer quitting;
        quitting.start();
        scheduler.reset();
        QVERIFY2(quitting.elapsed() < 1000, qPrintable(QString::number(quitting.elapsed()) + " ms"));
        // What waited never started; what was running finished, or is still finishing past the bound.
        QVERIFY(counts->started.load() < 200);
        QTRY_COMPARE(counts->finished.load(), counts->started.load());
    }

    // A one-shot nobody holds a handle to still runs, but it must not own itself: when its timer goes
    // (at the latest with the application object) the task goes too.
    void aPendingOneShotGoesWithItsTimer()
    {
        EventLoopScheduler scheduler;
        const QList<QTimer*> before = qApp->findChildren<QTimer*>();
        std::weak_ptr<Cancellable> task = scheduler.schedule(60, [] {});
        QTRY_COMPARE(qApp->findChildren<QTimer*>().size(), before.size() + 1);
        QVERIFY(!task.expired()); // armed and waiting, without a handle
        for (QTimer* timer : qApp->findChildren<QTimer*>())
            if (!before.contains(timer))
                delete timer;
        QVERIFY(task.expired());
    }

    void stuckWorkDoesNotHoldTheQuitPastTheBound()
    {
        QSemaphore release;
        std::atomic<bool> running{false};
        std::atomic<bool> done{false};
        auto scheduler = std::make_unique<EventLoopScheduler>(0.1);
        scheduler->runInBackground(QStringLiteral("stuck"), [&] {
            running = true;
            release.acquire();
            done = true;
        });
        QTRY_VERIFY(running.load());

        QElapsedTimer quitting;
        quitting.start();
        scheduler.reset();
        QVERIFY2(quitting.elapsed() < 600, qPrintable(QString::number(quitting.elapsed()) + " ms"));
        QVERIFY(!done.load());
        release.release(); // the left-behind worker ends on its own
        QTRY_VERIFY(done.load());
    }
};

QUORVEL_TEST(SchedulerShutdownTest)
#include "tst_SchedulerShutdown.moc"
