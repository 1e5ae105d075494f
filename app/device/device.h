#pragma once

#include <vector>

#include "app/platform/observable.h"

namespace orlivo {

// Position of a model in the refresh order: a device refresh notifies the device first, then the
// feature models in this order, so every page redraws from the store.
enum class RefreshOrder {
  kDevice,
  kSource,
  kEffect,
  kVolume,
  kDelay,
  kMute,
  kBass,
  kPhase,
  kMix,
  kEqualizer,
  kCrossOver,
  kNoise,
};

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

  // A feature model joins the refresh at its place in the order (models call this when made).
  void joinRefresh(Observable& model, RefreshOrder order);
  // Notifies the device, then every joined model in the refresh order.
  void refresh();

 private:
  struct Member {
    RefreshOrder order;
    Observable* model;
  };

  bool _connected = false;
  bool _initialized = false;
  double _initProgress = 0.0;
  std::vector<Member> _refreshMembers;
};

}  // namespace orlivo
