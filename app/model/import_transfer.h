#pragma once

#include "app/model/model_services.h"
#include "app/platform/device_link.h"
#include "app/platform/observable.h"
#include "app/platform/scheduler.h"
#include "app/platform/subscription.h"

namespace orlivo {

// The transfer of an imported preset into the processor, one slice per acknowledgement: start()
// sends slice 0, each acknowledgement on "quill-topic-import" sends the next slice, and after
// slice 7 the transfer is finished and every model redraws. Nothing is retried: a slice whose
// acknowledgement does not come within kAcknowledgementTimeoutMs stops the transfer short. The
// silence is timed from when the link has written the slice's last chunk, so a slow radio that
// takes longer than that to write a slice does not stop a healthy transfer.
class ImportTransfer : public Observable {
 public:
  static constexpr int kLastSlice = 7;
  static constexpr int kSliceCount = kLastSlice + 1;
  // Counted from the link's last chunk. A write without response has no completion the
  // application can see: the system's radio stack may still hold most of the slice when the link
  // is done (BlueZ sent a few chunks a second on a loaded machine), so the wait is long enough for
  // a slow stack to send a whole mode slice; the progress can be closed sooner by the user.
  static constexpr int kAcknowledgementTimeoutMs = 30000;

  // Sends the slices through the services' message center in the layout of the device state's
  // protocol version, hears the acknowledgements on their bus, times them on their scheduler and
  // redraws through their device when the transfer is finished; `link` tells when a slice has
  // been written.
  using Collaborators = orlivo::Collaborators<ModelServices, DeviceLink>;
  ImportTransfer(ModelServices& services, DeviceLink& link)
      : _services(services), _scheduler(services.scheduler), _link(link) {}
  ~ImportTransfer() override;
  ImportTransfer(const ImportTransfer&) = delete;
  ImportTransfer& operator=(const ImportTransfer&) = delete;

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
  // Slices sent since the last start, 0..8.
  int slicesSent() const { return _slicesSent; }
  // The last transfer stopped before its end: an acknowledgement did not come in time, or the
  // link went down, after which none can come.
  bool timedOut() const { return _timedOut; }

 private:
  void onAcknowledged();
  void sendSlice(int slice);
  void awaitAcknowledgement();
  void onEverythingWritten();
  void startTimeout();
  void stopShort();

  ModelServices& _services;
  Scheduler& _scheduler;
  DeviceLink& _link;
  // "quill-topic-import", "quill-topic-connection" and the link's reports of everything written,
  // while running.
  Subscription _acknowledgements;
  Subscription _connection;
  Subscription _written;
  // The last slice sent is still being written: its time-out starts when the link is done.
  bool _awaitingWritten = false;
  TimerId _timeout = 0;
  int _counter = 0;
  int _slicesSent = 0;
  bool _running = false;
  bool _timedOut = false;
};

}  // namespace orlivo
