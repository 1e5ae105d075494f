#pragma once

#include <optional>

#include "app/platform/observable.h"
#include "app/platform/scheduler.h"

namespace orlivo {

// Whether Bluetooth is usable on this machine, for the home page's CONNECT button. Unknown
// (treated as false) until the plug-in first answers; once true it is never asked again.
class Bluetooth : public Observable {
 public:
  static constexpr int kRecheckDelayMs = 2000;

  Bluetooth() = default;
  ~Bluetooth() override;

  static Bluetooth& instance();

  // The current availability; when it is not true, a check is started.
  bool isAvailable();
  // Asks the plug-in; a false answer is followed by one re-check after 2 seconds. Listeners are
  // notified when an answer is true. Does nothing while a check is already under way.
  void checkAvailable();

  std::optional<bool> available() const { return _available; }

 private:
  void query(bool recheckOnFalse);
  void onAnswer(bool available, bool recheckOnFalse);

  std::optional<bool> _available;
  bool _checking = false;
  std::optional<TimerId> _recheckTimer;
};

}  // namespace orlivo
