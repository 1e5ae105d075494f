#pragma once

#include "app/platform/observable.h"

namespace orlivo {

// The connected processor: link and initialisation state and the progress of its parameter dump.
class Device : public Observable {
 public:
  // Creating the device hooks it to the message center's dump progress.
  Device();

  static Device& instance();

  bool connected() const { return _connected; }
  bool initialized() const { return _initialized; }
  // Fraction 0..1 of the parameter dump received.
  double initProgress() const { return _initProgress; }
  void setInitProgressValue(double progress);

  // Dump progress: n of total bytes received. Notifies; publishes "init finished" when n == total.
  void setInitProgress(int total, int received);

 private:
  bool _connected = false;
  bool _initialized = false;
  double _initProgress = 0.0;
};

}  // namespace orlivo
