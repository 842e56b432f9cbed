/*
 * Hands a callable to Qt's global pool and blocks until it ends, or runs it in place.
 */
#include "design/OnePoolTask.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace quorvel {

void runAsOnePoolTask(const std::function<void()>& work)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        work();
        return;
    }
    // The task borrows `work` and `done` from this frame, hence the wait below.
    QSemaphore done;
    if (!pool->tryStart([&] {
            work();
            done.release();
        })) {
        work();
        return;
    }
    done.acquire();
}

} // namespace quorvel
