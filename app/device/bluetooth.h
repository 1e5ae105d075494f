#pragma once

#include <optional>

#include "app/platform/observable.h"
#include "app/platform/scheduler.h"

namespace orlivo {

// Whether Bluetooth is usable on this machine, for the home page's CONNECT button. Unknown
// (treated as false) until the link first answers; once true it is never asked again. Asking
// is explicit (checkAvailable): reading the value starts nothing.
class Bluetooth : public Observable {
 public:
  static constexpr int kRecheckDelayMs = 2000;

  Bluetooth() = default;
  ~Bluetooth() override;

  static Bluetooth& instance();

  // The current availability: false while unknown.
  bool isAvailable() const { return _available.value_or(false); }
  std::optional<bool> available() const { return _available; }
  // Asks the link; a false answer is followed by one re-check after 2 seconds. Listeners are
  // notified when an answer is true. Does nothing once available or while a check is under way.
  void checkAvailable();

 private:
  void query(bool recheckOnFalse);
  void onAnswer(bool available, bool recheckOnFalse);

  std::optional<bool> _available;
  bool _checking = false;
  std::optional<TimerId> _recheckTimer;
};

}  // namespace orlivo
