#pragma once

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/platform/channel_messenger.h"
#include "app/platform/channel_value.h"
#include "plugins/bluetoothle/device_requests.h"

namespace orlivo {

// The plug-in side of the channel protocol on the machine's Bluetooth LE stack (Qt Bluetooth):
// low-energy discovery, one central connection per device, service discovery, indications on
// the notify characteristic through its client configuration descriptor, writes without
// response. Events leave through the sink; every request is answered through its reply.
class QtBleBackend : public QObject, public DeviceRequests {
  Q_OBJECT

 public:
  explicit QtBleBackend(EventSink sendEvent, QObject* parent = nullptr);
  ~QtBleBackend() override;

  bool isAvailable() const override;
  bool useAdapter(const std::string& nameOrAddress) override;

  // Reactions to the signals of a device's service object. Each looks its link up first: a
  // signal that arrives after the link was given up (erased) does nothing.
  void onServiceStateChanged(const std::string& deviceId, QLowEnergyService::ServiceState state);
  void onServiceError(const std::string& deviceId, QLowEnergyService::ServiceError error);
  void onDescriptorWritten(const std::string& deviceId, const std::string& descriptorUuid,
                           const QByteArray& value);

  // True while the backend keeps a link to the device (connecting or connected).
  bool hasLink(const std::string& deviceId) const;

 private:
  struct Link {
    QBluetoothDeviceInfo info;
    QPointer<QLowEnergyController> controller;
    QPointer<QLowEnergyService> service;
    QString notifyCharacteristic;
    bool connected = false;
  };

  MethodResult startScan() override;
  MethodResult stopScan() override;
  MethodResult connectTo(const std::string& deviceId) override;
  MethodResult disconnectFrom(const std::string& deviceId) override;
  MethodResult discoverServices(const std::string& deviceId) override;
  MethodResult setNotifiable(const std::string& deviceId, const ChannelValue& arguments) override;
  MethodResult writeValue(const std::string& deviceId, const ChannelValue& arguments) override;

  void onDeviceSeen(const QBluetoothDeviceInfo& info);
  // The device's link when it exists and has an open service object, else null.
  Link* linkWithService(const std::string& deviceId);
  static std::string notifyCharacteristicText(const Link& link);
  void reportDisconnected(const std::string& deviceId);
  void emitEvent(ChannelMap map);
  static std::string idOf(const QBluetoothDeviceInfo& info);

  EventSink _sendEvent;
  QBluetoothAddress _adapter;  // null: the system's default adapter
  std::unique_ptr<QBluetoothDeviceDiscoveryAgent> _agent;
  std::map<std::string, QBluetoothDeviceInfo> _seen;
  std::map<std::string, Link> _links;
};

}  // namespace orlivo
