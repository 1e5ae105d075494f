#include "app/model/import_transfer.h"

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/edit_hooks.h"

namespace orlivo {

ImportTransfer::~ImportTransfer() {
  if (_running && AppContext::exists()) {
    stop();
  }
}

ImportTransfer& ImportTransfer::instance() { return AppContext::current().get<ImportTransfer>(); }

void ImportTransfer::start() {
  // The preset now fills the store: the steps made before it no longer describe the processor.
  EditHooks::instance().storeReplaced();
  stop();
  _counter = 0;
  _running = true;
  BroadcastReceiver::instance().subscribe(topics::kImport,
                                          [this](int /*value*/) { onAcknowledged(); });
  sendSlice(0);
  notify();
}

void ImportTransfer::stop() {
  if (!_running) {
    return;
  }
  _running = false;
  BroadcastReceiver::instance().unsubscribe(topics::kImport);
}

void ImportTransfer::onAcknowledged() {
  if (!_running) {
    return;
  }
  ++_counter;
  sendSlice(_counter);
  if (_counter == kLastSlice) {
    stop();
  }
  notify();
  if (finished()) {
    // After the listeners (the progress dialog closes first), so every page shows the preset.
    Device::instance().refresh();
  }
}

void ImportTransfer::sendSlice(int slice) {
  MessageCenter::instance().sendMessage(ImportMessage(slice));
}

}  // namespace orlivo
