/*
 * Queues work on the application object's event loop, so it runs later even when posted from that
 * same thread.
 */
#include "plugins/bluetoothle/qt_thread_post.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

namespace orlivo {

void QtThreadPost::post(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    return;
  }
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}  // namespace orlivo
