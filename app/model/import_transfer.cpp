#include "app/model/import_transfer.h"

#include "app/device/device.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/edit_hooks.h"

namespace orlivo {

ImportTransfer::~ImportTransfer() { stop(); }

void ImportTransfer::start() {
  // The preset now fills the store: the steps made before it no longer describe the processor.
  _services.editHooks.storeReplaced();
  stop();
  _counter = 0;
  _slicesSent = 0;
  _timedOut = false;
  _running = true;
  _acknowledgements =
      _services.bus.listen(topics::kImport, [this](int /*value*/) { onAcknowledged(); });
  _written = _link.listenEverythingWritten([this] { onEverythingWritten(); });
  _connection = _services.bus.listen(topics::kConnection, [this](int stage) {
    if (stage == static_cast<int>(ConnectionStage::kDown)) {
      stopShort();
    }
  });
  sendSlice(0);
  awaitAcknowledgement();
  notify();
}

void ImportTransfer::stop() {
  if (!_running) {
    return;
  }
  _running = false;
  _scheduler.cancel(_timeout);
  _acknowledgements.cancel();
  _connection.cancel();
  _written.cancel();
  _awaitingWritten = false;
}

void ImportTransfer::onAcknowledged() {
  if (!_running) {
    return;
  }
  ++_counter;
  sendSlice(_counter);
  if (_counter == kLastSlice) {
    stop();
  } else {
    awaitAcknowledgement();
  }
  notify();
  if (finished()) {
    // After the listeners (the progress dialog closes first), so every page shows the preset.
    _services.device.refresh();
  }
}

void ImportTransfer::awaitAcknowledgement() {
  _scheduler.cancel(_timeout);
  // A slice dropped at once (no device) or already written is awaited from now.
  _awaitingWritten = !_link.everythingWritten();
  if (!_awaitingWritten) {
    startTimeout();
  }
}

void ImportTransfer::onEverythingWritten() {
  if (!_running || !_awaitingWritten) {
    return;
  }
  _awaitingWritten = false;
  startTimeout();
}

void ImportTransfer::startTimeout() {
  _timeout = _scheduler.after(kAcknowledgementTimeoutMs, [this] { stopShort(); });
}

void ImportTransfer::stopShort() {
  if (!_running) {
    return;
  }
  stop();
  _timedOut = true;
  notify();
}

void ImportTransfer::sendSlice(int slice) {
  _services.messages.sendMessage(ImportMessage(slice, _services.deviceState.protocolVersion));
  ++_slicesSent;
}

}  // namespace orlivo
