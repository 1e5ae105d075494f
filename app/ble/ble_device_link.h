#pragma once

#include "app/platform/device_link.h"

namespace orlivo {

// The device link over the Bluetooth LE plug-in: availability and scanning through the plug-in
// client, connecting and writing through BluetoothLECommunicator. Both are made on first use.
class BleDeviceLink : public DeviceLink {
 public:
  void open() override;
  void queryAvailability(AvailabilityAnswer onAnswer, Failure onFailure) override;
  void startScan(ScanListener onResult) override;
  void stopScan() override;
  void stopListening() override;
  void connect(const std::string& deviceId) override;
  void disconnect() override;
  bool everythingWritten() const override;
};

}  // namespace orlivo
