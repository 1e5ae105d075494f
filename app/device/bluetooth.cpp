#include "app/device/bluetooth.h"

namespace orlivo {

Bluetooth::~Bluetooth() {
  if (_recheckTimer) {
    _scheduler.cancel(*_recheckTimer);
  }
}

void Bluetooth::checkAvailable() {
  // The home page asks on every rebuild; one check (and its one re-check) at a time is enough.
  if (_checking || _available == true) {
    return;
  }
  query(true);
}

void Bluetooth::query(bool recheckOnFalse) {
  _checking = true;
  _link.queryAvailability(
      [this, recheckOnFalse](bool available) { onAnswer(available, recheckOnFalse); },
      [this] { _checking = false; });  // keeps the previous value, no retry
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
  _recheckTimer = _scheduler.after(kRecheckDelayMs, [this] {
    _recheckTimer.reset();
    query(false);
  });
}

}  // namespace orlivo
