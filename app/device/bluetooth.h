#pragma once

#include <optional>

#include "app/platform/app_context.h"
#include "app/platform/device_link.h"
#include "app/platform/observable.h"
#include "app/platform/scheduler.h"

namespace orlivo {

// Whether Bluetooth is usable on this machine, for the home page's CONNECT button. Unknown
// (treated as false) until the link first answers; once true it is never asked again. Asking
// is explicit (checkAvailable): reading the value starts nothing. After the first "no", the link
// is also asked whether the system has a Bluetooth LE stack at all; where it has none, nothing
// is ever asked again, and the screens say so instead of asking to switch the radio on. Once the
// radio is available, the link is asked whether it can only list paired devices, so the device
// list can send the user to the system's settings when nothing is paired.
class Bluetooth : public Observable {
 public:
  static constexpr int kRecheckDelayMs = 2000;

  // Asks `link`; re-checks on `scheduler`. Both must outlive it.
  using Collaborators = orlivo::Collaborators<DeviceLink, Scheduler>;
  Bluetooth(DeviceLink& link, Scheduler& scheduler) : _link(link), _scheduler(scheduler) {}
  ~Bluetooth() override;
  Bluetooth(const Bluetooth&) = delete;
  Bluetooth& operator=(const Bluetooth&) = delete;

  // The current availability: false while unknown.
  bool isAvailable() const { return _available.value_or(false); }
  std::optional<bool> available() const { return _available; }
  // False once the link said this system has no Bluetooth LE stack; true while unknown.
  bool isSupported() const { return _supported.value_or(true); }
  // True once the link said its radio lists only the devices paired in the system's settings
  // (asked when the radio first is available); false while unknown.
  bool pairingRequired() const { return _pairingRequired.value_or(false); }
  // Asks the link; a false answer is followed by one re-check after 2 seconds. Listeners are
  // notified when an answer is true. Does nothing once available or while a check is under way.
  void checkAvailable();

 private:
  void query(bool recheckOnFalse);
  void onAnswer(bool available, bool recheckOnFalse);
  void askSupport();
  void askPairing();

  DeviceLink& _link;
  Scheduler& _scheduler;
  std::optional<bool> _available;
  std::optional<bool> _supported;
  std::optional<bool> _pairingRequired;
  bool _checking = false;
  std::optional<TimerId> _recheckTimer;
};

}  // namespace orlivo
