/*
 * Drives Qt Bluetooth for the channel's requests and turns its signals into events. A scan fills
 * the table of seen devices, connecting needs an entry there and creates a link, and service
 * discovery and indications need that link to be connected. Most work is asynchronous: a
 * successful reply means the operation was started, and its outcome follows as an event. Signal
 * handlers carry the device id rather than a link pointer and look the link up again, because a
 * link is erased as soon as its connection ends or fails.
 */
#include "plugins/bluetoothle/qt_ble_backend.h"

#include <QBluetoothHostInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLoggingCategory>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyDescriptor>

#include "plugins/bluetoothle/plugin_events.h"

#if ORLIVO_BLUEZ_ADAPTER_NAMES
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

namespace orlivo {

namespace {

Q_LOGGING_CATEGORY(lcBle, "orlivo.ble")

std::string uuidText(const QBluetoothUuid& uuid) {
  // Lower case without braces is the spelling of PluginEvents::kClientConfigurationUuid; in any
  // other form the descriptor comparison there would not match and "ready" would not be sent.
  return uuid.toString(QUuid::WithoutBraces).toLower().toStdString();
}

#if ORLIVO_BLUEZ_ADAPTER_NAMES
// The address of BlueZ's adapter "hciN": Qt Bluetooth knows adapters by address only.
QBluetoothAddress bluezAdapterAddress(const QString& name) {
  // The name becomes part of a D-Bus object path, "hci1" giving /org/bluez/hci1, so text without
  // the prefix is turned away before the bus is asked.
  if (!name.startsWith(QLatin1String("hci"))) {
    return {};
  }
  QDBusInterface properties(QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/") + name,
                            QStringLiteral("org.freedesktop.DBus.Properties"),
                            QDBusConnection::systemBus());
  QDBusReply<QVariant> address = properties.call(
      QStringLiteral("Get"), QStringLiteral("org.bluez.Adapter1"), QStringLiteral("Address"));
  // A failed call, for example when there is no such adapter, gives a null address, which
  // useAdapter reports as false.
  return address.isValid() ? QBluetoothAddress(address.value().toString()) : QBluetoothAddress();
}
#endif

}  // namespace

QtBleBackend::QtBleBackend(EventSink sendEvent, QObject* parent)
    : QObject(parent), _sendEvent(std::move(sendEvent)) {}

QtBleBackend::~QtBleBackend() {
  // The handlers are cut off before the links are closed, so a disconnected signal raised during
  // teardown cannot call into a backend that is being destroyed.
  for (auto& [id, link] : _links) {
    if (link.controller) {
      link.controller->disconnect(this);
      link.controller->disconnectFromDevice();
    }
  }
}

bool QtBleBackend::useAdapter(const std::string& nameOrAddress) {
  // Text that is not an address, such as "hci1", parses to a null address; that is the cue to try
  // it as a BlueZ name where this is built in.
  QBluetoothAddress address(QString::fromStdString(nameOrAddress));
#if ORLIVO_BLUEZ_ADAPTER_NAMES
  if (address.isNull()) {
    address = bluezAdapterAddress(QString::fromStdString(nameOrAddress));
  }
#endif
  if (address.isNull()) {
    return false;
  }
  // A well-formed address is not enough: it must belong to an adapter of this machine. The member
  // is set only on a match, so a refused choice leaves the earlier adapter in use.
  for (const QBluetoothHostInfo& host : QBluetoothLocalDevice::allDevices()) {
    if (host.address() == address) {
      _adapter = address;
      return true;
    }
  }
  return false;
}

bool QtBleBackend::isAvailable() const {
  if (!_adapter.isNull()) {
    QBluetoothLocalDevice local(_adapter);
    return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
  }
  QBluetoothLocalDevice local;
  return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

void QtBleBackend::emitEvent(ChannelMap map) {
  // Calling an empty std::function throws, so without a sink the event is dropped.
  if (_sendEvent) {
    _sendEvent(ChannelValue(std::move(map)));
  }
}

// The id made here is the key of both the seen devices and the links, and the application sends it
// back in its requests, so its form must stay the same between a scan and a connect.
std::string QtBleBackend::idOf(const QBluetoothDeviceInfo& info) {
  // Some platforms hide the address and identify devices by a UUID instead.
  if (!info.address().isNull()) {
    return info.address().toString().toStdString();
  }
  return uuidText(info.deviceUuid());
}

MethodResult QtBleBackend::startScan() {
  if (!isAvailable()) {
    return MethodResult::failure("Bluetooth is not available");
  }
  // The agent is made once and kept for later scans, so its signals are connected only once and no
  // device is reported twice per sighting. The adapter is read at this moment: useAdapter must
  // come before the first scan to affect discovery.
  if (!_agent) {
    _agent = _adapter.isNull() ? std::make_unique<QBluetoothDeviceDiscoveryAgent>()
                               : std::make_unique<QBluetoothDeviceDiscoveryAgent>(_adapter);
    _agent->setLowEnergyDiscoveryTimeout(0);  // scan until told to stop
    QObject::connect(_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                     &QtBleBackend::onDeviceSeen);
    // A device already found is reported again when its data changes, which keeps the signal
    // strength and the stored device info fresh.
    QObject::connect(_agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                     [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) {
                       onDeviceSeen(info);
                     });
    QObject::connect(_agent.get(), &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                     [this](QBluetoothDeviceDiscoveryAgent::Error) {
                       qCWarning(lcBle) << "scan failed:" << _agent->errorString();
                     });
  }
  // A repeated request during a running scan succeeds without restarting it. Failures after the
  // start arrive through errorOccurred and are only logged.
  if (!_agent->isActive()) {
    _agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
  }
  return MethodResult::success();
}

MethodResult QtBleBackend::stopScan() {
  if (_agent && _agent->isActive()) {
    _agent->stop();
  }
  return MethodResult::success();
}

void QtBleBackend::onDeviceSeen(const QBluetoothDeviceInfo& info) {
  // The configuration is a set of flags: a device that offers both classic and low-energy
  // Bluetooth passes, a classic-only one is dropped.
  if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) {
    return;
  }
  const std::string id = idOf(info);
  // The latest info replaces the earlier one. Entries stay after the scan stops, so a device can
  // still be connected then.
  _seen[id] = info;
  Bytes manufacturer;
  const QList<quint16> ids = info.manufacturerIds();
  // Only the data under the first manufacturer id is passed on; a device that advertises none gets
  // an empty byte array.
  if (!ids.isEmpty()) {
    QByteArray data = info.manufacturerData(ids.first());
    manufacturer.assign(data.begin(), data.end());
  }
  emitEvent(PluginEvents::scanResult(info.name().toStdString(), id, manufacturer,
                                     static_cast<int>(info.rssi())));
}

MethodResult QtBleBackend::connectTo(const std::string& deviceId) {
  // Qt needs the full device info to create a controller, and the id alone cannot supply it, hence
  // the demand for an earlier sighting.
  auto seen = _seen.find(deviceId);
  if (seen == _seen.end()) {
    return MethodResult::failure("device not seen in a scan: " + deviceId);
  }
  // Creates the entry before the connection exists, so hasLink is already true while connecting
  // and a second request finds the controller and starts nothing new.
  Link& link = _links[deviceId];
  if (link.controller) {
    return MethodResult::success();  // already connecting or connected
  }
  link.info = seen->second;
  link.controller = _adapter.isNull()
                        ? QLowEnergyController::createCentral(link.info, this)
                        : QLowEnergyController::createCentral(link.info, _adapter, this);
  QLowEnergyController* controller = link.controller;
  // The id is captured by value because the handler outlives this call.
  QObject::connect(controller, &QLowEnergyController::connected, this, [this, deviceId] {
    auto it = _links.find(deviceId);
    if (it == _links.end()) {
      return;  // the link was given up before the controller reported it
    }
    it->second.connected = true;
    emitEvent(PluginEvents::connectionState(deviceId, true));
  });
  QObject::connect(controller, &QLowEnergyController::disconnected, this,
                   [this, deviceId] { reportDisconnected(deviceId); });
  QObject::connect(controller, &QLowEnergyController::errorOccurred, this,
                   [this, deviceId, controller](QLowEnergyController::Error) {
                     qCWarning(lcBle) << "link error:" << controller->errorString();
                     // A failed attempt ends like a lost link, so the application can retry.
                     reportDisconnected(deviceId);
                   });
  QObject::connect(controller, &QLowEnergyController::mtuChanged, this, [this, deviceId](int mtu) {
    emitEvent(PluginEvents::mtuChanged(deviceId, mtu));
  });
  QObject::connect(controller, &QLowEnergyController::discoveryFinished, this,
                   [this, deviceId, controller] {
                     std::vector<std::string> services;
                     for (const QBluetoothUuid& uuid : controller->services()) {
                       services.push_back(uuidText(uuid));
                     }
                     emitEvent(PluginEvents::servicesDiscovered(deviceId, services));
                   });
  // Called last, after the handlers are in place, so that no signal of the attempt is missed.
  controller->connectToDevice();
  return MethodResult::success();
}

// Ends a link for both a lost connection and an error. Qt may signal both for one failure; the
// first call erases the link and the second finds none, so the application gets a single
// "disconnected" event.
void QtBleBackend::reportDisconnected(const std::string& deviceId) {
  auto it = _links.find(deviceId);
  if (it == _links.end()) {
    return;
  }
  // Neither object may reach this backend again: their late signals would name a link that is
  // gone.
  if (it->second.controller) {
    it->second.controller->disconnect(this);
    // Deletion is deferred because this runs inside a signal of the controller itself, which must
    // survive until its handler returns.
    it->second.controller->deleteLater();
  }
  if (it->second.service) {
    it->second.service->disconnect(this);
    it->second.service->deleteLater();
  }
  _links.erase(it);
  // Sent after the erase, so an application that reconnects from within the event starts with a
  // fresh link.
  emitEvent(PluginEvents::connectionState(deviceId, false));
}

MethodResult QtBleBackend::disconnectFrom(const std::string& deviceId) {
  auto it = _links.find(deviceId);
  if (it == _links.end() || !it->second.controller) {
    return MethodResult::failure("not connected: " + deviceId);
  }
  // The link is kept until the controller signals the end; reportDisconnected then removes it and
  // sends the event.
  it->second.controller->disconnectFromDevice();
  return MethodResult::success();
}

MethodResult QtBleBackend::discoverServices(const std::string& deviceId) {
  auto it = _links.find(deviceId);
  // A controller exists from the first connection attempt, so the connected flag is checked
  // instead.
  if (it == _links.end() || !it->second.connected) {
    return MethodResult::failure("not connected: " + deviceId);
  }
  it->second.controller->discoverServices();
  return MethodResult::success();
}

// Starts a chain that ends in a "ready" or "failed" event: open the service, discover its details,
// find the characteristic's configuration descriptor, write the indication value to it, and wait
// for the write to be confirmed. The reply covers only the start.
MethodResult QtBleBackend::setNotifiable(const std::string& deviceId,
                                         const ChannelValue& arguments) {
  auto it = _links.find(deviceId);
  if (it == _links.end() || !it->second.connected) {
    return MethodResult::failure("not connected: " + deviceId);
  }
  Link& link = it->second;
  QBluetoothUuid serviceUuid(QString::fromStdString(textArgument(arguments, "service")));
  link.notifyCharacteristic = QString::fromStdString(textArgument(arguments, "characteristic"));
  // A link holds one service object at a time. The former one is disconnected first, so its late
  // signals are not taken for those of the new one.
  if (link.service) {
    link.service->disconnect(this);
    link.service->deleteLater();
  }
  // Gives null for a service the controller has not discovered, so discoverServices must have
  // finished before this request.
  link.service = link.controller->createServiceObject(serviceUuid, this);
  if (!link.service) {
    return MethodResult::failure("service not offered by the device");
  }
  QLowEnergyService* service = link.service;
  QObject::connect(service, &QLowEnergyService::stateChanged, this,
                   [this, deviceId](QLowEnergyService::ServiceState state) {
                     onServiceStateChanged(deviceId, state);
                   });
  QObject::connect(
      service, &QLowEnergyService::characteristicChanged, this,
      [this, deviceId](const QLowEnergyCharacteristic& c, const QByteArray& value) {
        ByteView bytes(reinterpret_cast<const std::uint8_t*>(value.constData()),
                       static_cast<std::size_t>(value.size()));
        emitEvent(PluginEvents::characteristicValue(deviceId, uuidText(c.uuid()), bytes));
      });
  QObject::connect(service, &QLowEnergyService::descriptorWritten, this,
                   [this, deviceId](const QLowEnergyDescriptor& d, const QByteArray& value) {
                     onDescriptorWritten(deviceId, uuidText(d.uuid()), value);
                   });
  QObject::connect(
      service, &QLowEnergyService::errorOccurred, this,
      [this, deviceId](QLowEnergyService::ServiceError error) { onServiceError(deviceId, error); });
  // The characteristics are unknown until this finishes; onServiceStateChanged continues from
  // there.
  service->discoverDetails();
  return MethodResult::success();
}

QtBleBackend::Link* QtBleBackend::linkWithService(const std::string& deviceId) {
  auto it = _links.find(deviceId);
  if (it == _links.end() || !it->second.service) {
    return nullptr;
  }
  // The pointer stays good while other links come and go, since std::map does not move its
  // elements, but not past the erase of this link.
  return &it->second;
}

std::string QtBleBackend::notifyCharacteristicText(const Link& link) {
  return uuidText(QBluetoothUuid(link.notifyCharacteristic));
}

void QtBleBackend::onServiceStateChanged(const std::string& deviceId,
                                         QLowEnergyService::ServiceState state) {
  Link* link = linkWithService(deviceId);
  if (state != QLowEnergyService::RemoteServiceDiscovered || link == nullptr) {
    return;  // a late signal of a link already gone
  }
  QLowEnergyCharacteristic notify =
      link->service->characteristic(QBluetoothUuid(link->notifyCharacteristic));
  // A missing characteristic and one without a configuration descriptor both end with an invalid
  // descriptor here, and so share the "failed" answer below.
  QLowEnergyDescriptor config =
      notify.isValid() ? notify.clientCharacteristicConfiguration() : QLowEnergyDescriptor();
  if (!config.isValid()) {
    emitEvent(PluginEvents::notifiable(notifyCharacteristicText(*link), false));
    return;
  }
  // "ready" is not sent yet: onDescriptorWritten sends it once the device has accepted the write.
  link->service->writeDescriptor(config, QLowEnergyCharacteristic::CCCDEnableIndication);
}

void QtBleBackend::onServiceError(const std::string& deviceId,
                                  QLowEnergyService::ServiceError error) {
  qCWarning(lcBle) << "service error" << error;
  // This is how a refused descriptor write reaches the application, which would otherwise wait for
  // a "ready" that does not come.
  if (Link* link = linkWithService(deviceId)) {
    emitEvent(PluginEvents::notifiable(notifyCharacteristicText(*link), false));
  }
}

void QtBleBackend::onDescriptorWritten(const std::string& deviceId,
                                       const std::string& descriptorUuid, const QByteArray& value) {
  Link* link = linkWithService(deviceId);
  if (link == nullptr) {
    return;
  }
  ByteView bytes(reinterpret_cast<const std::uint8_t*>(value.constData()),
                 static_cast<std::size_t>(value.size()));
  if (auto ready =
          PluginEvents::descriptorWritten(descriptorUuid, bytes, notifyCharacteristicText(*link))) {
    emitEvent(std::move(*ready));
  }
}

bool QtBleBackend::hasLink(const std::string& deviceId) const {
  return _links.find(deviceId) != _links.end();
}

MethodResult QtBleBackend::writeValue(const std::string& deviceId, const ChannelValue& arguments) {
  auto it = _links.find(deviceId);
  // Writes go through the service object that setNotifiable opened, so that request must come
  // first and the target must belong to the same service.
  if (it == _links.end() || !it->second.service) {
    return MethodResult::failure("no open service on " + deviceId);
  }
  const ChannelValue* value = arguments.find("value");
  if (value == nullptr || !value->isBytes()) {
    return MethodResult::failure("value must be a byte array");
  }
  QLowEnergyCharacteristic target = it->second.service->characteristic(
      QBluetoothUuid(QString::fromStdString(textArgument(arguments, "characteristic"))));
  // Also the result while the service's details are still being discovered, as its characteristics
  // are not known before that.
  if (!target.isValid()) {
    return MethodResult::failure("unknown characteristic");
  }
  const Bytes& bytes = value->asBytes();
  // The device does not acknowledge this kind of write, so success means only that the bytes were
  // handed to Qt.
  it->second.service->writeCharacteristic(
      target,
      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())),
      QLowEnergyService::WriteWithoutResponse);
  return MethodResult::success();
}

}  // namespace orlivo
