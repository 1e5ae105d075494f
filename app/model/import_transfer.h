#pragma once

#include "app/platform/observable.h"

namespace orlivo {

// The transfer of an imported preset into the processor, one slice per acknowledgement: start()
// sends slice 0, each acknowledgement on "quill-topic-import" sends the next slice, and after
// slice 7 the transfer is finished and every model redraws. Nothing is retried: a slice whose
// acknowledgement never comes leaves the transfer running until stop().
class ImportTransfer : public Observable {
 public:
  static constexpr int kLastSlice = 7;

  ImportTransfer() = default;
  ~ImportTransfer() override;

  static ImportTransfer& instance();

  // Sends slice 0 (built from the store now) and follows the acknowledgements from here on.
  void start();
  // Stops following: later acknowledgements are ignored.
  void stop();

  // Acknowledged slices so far, 0..7 (slice `counter` was the last one sent).
  int counter() const { return _counter; }
  // counter / 7.
  double progress() const { return static_cast<double>(_counter) / kLastSlice; }
  bool running() const { return _running; }
  // Slice 7 has been sent.
  bool finished() const { return _counter == kLastSlice; }

 private:
  void onAcknowledged();
  static void sendSlice(int slice);

  int _counter = 0;
  bool _running = false;
};

}  // namespace orlivo
