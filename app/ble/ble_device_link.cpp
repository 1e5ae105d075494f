#include "app/ble/ble_device_link.h"

#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/platform/app_context.h"

namespace orlivo {

void BleDeviceLink::open() { BluetoothLECommunicator::instance(); }

void BleDeviceLink::queryAvailability(AvailabilityAnswer onAnswer, Failure onFailure) {
  BluetoothLE::instance().isAvailable(std::move(onAnswer),
                                      [onFailure = std::move(onFailure)](const Error&) {
                                        if (onFailure) {
                                          onFailure();
                                        }
                                      });
}

void BleDeviceLink::startScan(ScanListener onResult) {
  BluetoothLECommunicator::instance().startScan(std::move(onResult));
}

void BleDeviceLink::stopScan() { BluetoothLE::instance().stopScan(); }

void BleDeviceLink::stopListening() { BluetoothLECommunicator::instance().stopListen(); }

void BleDeviceLink::connect(const std::string& deviceId) {
  BluetoothLECommunicator::instance().connect(deviceId);
}

void BleDeviceLink::disconnect() { BluetoothLECommunicator::instance().disconnect(); }

bool BleDeviceLink::everythingWritten() const {
  AppContext& context = AppContext::current();
  if (!context.has<BluetoothLECommunicator>()) {
    return true;
  }
  const BluetoothLECommunicator& link = context.get<BluetoothLECommunicator>();
  return !link.busy() && link.queuedFrames() == 0;
}

}  // namespace orlivo
