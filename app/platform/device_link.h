#pragma once

#include <functional>
#include <string>

#include "app/platform/scan_result.h"
#include "app/platform/subscription.h"

namespace orlivo {

class OfflineDeviceLink;

// The link to the processor as the screens and models see it: whether a radio is there, scanning
// for the device list, connecting and disconnecting, and whether every frame handed to it has
// been written. The application provides the Bluetooth LE link; a context that was given none
// uses OfflineDeviceLink, a link without a radio.
class DeviceLink {
 public:
  using AvailabilityAnswer = std::function<void(bool available)>;
  using Failure = std::function<void()>;
  using ScanListener = std::function<void(const ScanResult&)>;

  // A context that was given no link has one without a radio.
  using DefaultImplementation = OfflineDeviceLink;
  virtual ~DeviceLink() = default;

  // Starts receiving the link's events (a connection, received bytes) from here on.
  virtual void open() = 0;
  // Asks whether the radio can be used; exactly one of the two callbacks is called, maybe later.
  virtual void queryAvailability(AvailabilityAnswer onAnswer, Failure onFailure) = 0;
  // Asks whether the system has a radio stack the link can use at all; false means no adapter
  // will ever be available. Exactly one of the two callbacks is called, maybe later.
  virtual void querySupport(AvailabilityAnswer onAnswer, Failure onFailure) = 0;
  // Asks whether the radio lists only the devices paired in the system's settings (it cannot
  // scan), so an amplifier must be paired there before the device list can show it. Exactly one
  // of the two callbacks is called, maybe later.
  virtual void queryPairingRequired(AvailabilityAnswer onAnswer, Failure onFailure) = 0;
  // Passes every advertisement to `onResult` until stopListening, and starts the radio's scan.
  virtual void startScan(ScanListener onResult) = 0;
  // Stops the radio's scan; the listener stays until stopListening.
  virtual void stopScan() = 0;
  virtual void stopListening() = 0;
  // Connects to the device with the identifier of a scan result.
  virtual void connect(const std::string& deviceId) = 0;
  // Asks the link to go down; the state changes when the link reports it.
  virtual void disconnect() = 0;
  // True when no frame is waiting or being written.
  virtual bool everythingWritten() const = 0;
  // Calls `onWritten` each time the link has written every frame handed to it (after the last
  // chunk and its pause), or dropped what was left because the link went down; until the token
  // goes.
  [[nodiscard]] virtual Subscription listenEverythingWritten(std::function<void()> onWritten) = 0;
};

// A link without a radio: cannot be asked, finds nothing, has nothing to write.
class OfflineDeviceLink : public DeviceLink {
 public:
  void open() override {}
  // Nothing to ask: the query fails, so nobody waits for a re-check.
  void queryAvailability(AvailabilityAnswer /*onAnswer*/, Failure onFailure) override {
    if (onFailure) {
      onFailure();
    }
  }
  void querySupport(AvailabilityAnswer /*onAnswer*/, Failure onFailure) override {
    if (onFailure) {
      onFailure();
    }
  }
  void queryPairingRequired(AvailabilityAnswer /*onAnswer*/, Failure onFailure) override {
    if (onFailure) {
      onFailure();
    }
  }
  void startScan(ScanListener /*onResult*/) override {}
  void stopScan() override {}
  void stopListening() override {}
  void connect(const std::string& /*deviceId*/) override {}
  void disconnect() override {}
  bool everythingWritten() const override { return true; }
  // Nothing is ever written, so nothing is ever told.
  Subscription listenEverythingWritten(std::function<void()> /*onWritten*/) override { return {}; }
};

}  // namespace orlivo
