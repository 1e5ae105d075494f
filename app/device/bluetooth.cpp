#include "app/device/bluetooth.h"

namespace orlivo {

Bluetooth::~Bluetooth() {
  if (_recheckTimer) {
    _scheduler.cancel(*_recheckTimer);
  }
}

void Bluetooth::checkAvailable() {
  // The home page asks on every rebuild; one check (and its one re-check) at a time is enough.
  if (_checking || _available == true || _supported == false) {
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
    askPairing();
    return;
  }
  if (!_supported) {
    askSupport();
  }
  if (!recheckOnFalse || _supported == false) {
    _checking = false;
    return;
  }
  _recheckTimer = _scheduler.after(kRecheckDelayMs, [this] {
    _recheckTimer.reset();
    query(false);
  });
}

void Bluetooth::askSupport() {
  _link.querySupport(
      [this](bool supported) {
        _supported = supported;
        if (supported) {
          return;
        }
        // Nothing will change while the program runs: the re-check is dropped.
        if (_recheckTimer) {
          _scheduler.cancel(*_recheckTimer);
          _recheckTimer.reset();
          _checking = false;
        }
        notify();
      },
      [] {});  // a link that cannot tell leaves the radio "off or unavailable"
}

void Bluetooth::askPairing() {
  _link.queryPairingRequired(
      [this](bool required) {
        _pairingRequired = required;
        if (required) {
          notify();
        }
      },
      [] {});  // a link that cannot tell is taken to scan
}

}  // namespace orlivo
