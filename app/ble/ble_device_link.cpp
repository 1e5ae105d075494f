/*
 * Passes the device link's calls on to two objects. Availability questions and stopping the radio
 * scan go to the plug-in client; connecting, the scan listener and the writer's state go to the
 * communicator.
 */
#include "app/ble/ble_device_link.h"

namespace orlivo {

namespace {

// Drops the error, since the caller's Failure takes no argument. An empty onFailure is tested
// inside the wrapper, because the wrapper itself is never empty.
BluetoothLE::FailureAnswer withoutReason(DeviceLink::Failure onFailure) {
  return [onFailure = std::move(onFailure)](const Error&) {
    if (onFailure) {
      onFailure();
    }
  };
}

}  // namespace

void BleDeviceLink::queryAvailability(AvailabilityAnswer onAnswer, Failure onFailure) {
  _ble.isAvailable(std::move(onAnswer), withoutReason(std::move(onFailure)));
}

void BleDeviceLink::querySupport(AvailabilityAnswer onAnswer, Failure onFailure) {
  _ble.isSupported(std::move(onAnswer), withoutReason(std::move(onFailure)));
}

void BleDeviceLink::queryPairingRequired(AvailabilityAnswer onAnswer, Failure onFailure) {
  _ble.isPairingRequired(std::move(onAnswer), withoutReason(std::move(onFailure)));
}

void BleDeviceLink::startScan(ScanListener onResult) { _link.startScan(std::move(onResult)); }

// Leaves the result listener subscribed; stopListening cancels that.
void BleDeviceLink::stopScan() { _ble.stopScan(); }

void BleDeviceLink::stopListening() { _link.stopListen(); }

void BleDeviceLink::connect(const std::string& deviceId) { _link.connect(deviceId); }

void BleDeviceLink::disconnect() { _link.disconnect(); }

bool BleDeviceLink::everythingWritten() const { return !_link.busy() && _link.queuedFrames() == 0; }

Subscription BleDeviceLink::listenEverythingWritten(std::function<void()> onWritten) {
  return _link.writerIdle().listen(std::move(onWritten));
}

}  // namespace orlivo
