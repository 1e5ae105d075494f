#include "app/ui/qt_task_runner.h"

#include <QMetaObject>

namespace orlivo {

QtTaskRunner::QtTaskRunner() : _receiver(std::make_unique<QObject>()) {}

QtTaskRunner::~QtTaskRunner() {
  // No worker may still be queueing a `done` to the receiver when it goes.
  _pool.waitForDone();
  _receiver.reset();
}

void QtTaskRunner::post(std::function<void()> work, std::function<void()> done) {
  QObject* receiver = _receiver.get();
  _pool.start([receiver, work = std::move(work), done = std::move(done)]() mutable {
    work();
    // The queued call carries the memory written by `work` over to the UI thread.
    QMetaObject::invokeMethod(receiver, std::move(done), Qt::QueuedConnection);
  });
}

void QtTaskRunner::waitForWork() { _pool.waitForDone(); }

}  // namespace orlivo
