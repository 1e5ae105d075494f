#pragma once

#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/platform/app_context.h"
#include "app/platform/device_link.h"

namespace orlivo {

// The device link over the Bluetooth LE plug-in: availability and scanning through the plug-in
// client, connecting and writing through BluetoothLECommunicator.
class BleDeviceLink : public DeviceLink {
 public:
  using Collaborators = orlivo::Collaborators<BluetoothLE, BluetoothLECommunicator>;
  BleDeviceLink(BluetoothLE& ble, BluetoothLECommunicator& link) : _ble(ble), _link(link) {}

  // The link listens to the plug-in from its construction on: nothing more to open.
  void open() override {}
  void queryAvailability(AvailabilityAnswer onAnswer, Failure onFailure) override;
  void querySupport(AvailabilityAnswer onAnswer, Failure onFailure) override;
  void queryPairingRequired(AvailabilityAnswer onAnswer, Failure onFailure) override;
  void startScan(ScanListener onResult) override;
  void stopScan() override;
  void stopListening() override;
  void connect(const std::string& deviceId) override;
  void disconnect() override;
  bool everythingWritten() const override;
  Subscription listenEverythingWritten(std::function<void()> onWritten) override;

 private:
  BluetoothLE& _ble;
  BluetoothLECommunicator& _link;
};

}  // namespace orlivo
