#include "app/ble/bluetooth.h"

#include "app/ble/bluetooth_le.h"
#include "app/platform/app_context.h"

namespace orlivo {

Bluetooth::~Bluetooth() {
  if (_recheckTimer && AppContext::exists()) {
    Scheduler::current().cancel(*_recheckTimer);
  }
}

Bluetooth& Bluetooth::instance() { return AppContext::current().get<Bluetooth>(); }

bool Bluetooth::isAvailable() {
  if (_available != true) {
    checkAvailable();
  }
  return _available.value_or(false);
}

void Bluetooth::checkAvailable() {
  // The home page asks on every rebuild; one check (and its one re-check) at a time is enough.
  if (_checking) {
    return;
  }
  query(true);
}

void Bluetooth::query(bool recheckOnFalse) {
  _checking = true;
  BluetoothLE::instance().isAvailable(
      [this, recheckOnFalse](bool available) { onAnswer(available, recheckOnFalse); },
      [this](const std::string&) { _checking = false; });  // keeps the previous value, no retry
}

void Bluetooth::onAnswer(bool available, bool recheckOnFalse) {
  _available = available;
  if (available) {
    _checking = false;
    notify();
    return;
  }
  if (!recheckOnFalse) {
    _checking = false;
    return;
  }
  _recheckTimer = Scheduler::current().after(kRecheckDelayMs, [this] {
    _recheckTimer.reset();
    query(false);
  });
}

}  // namespace orlivo
