/*
 * Presents a GATT service and its advertisement to bluetoothd as D-Bus objects and moves bytes
 * between a central and the virtual processor. Writes arrive as method calls and go straight to
 * the processor; its output callback fills one byte queue, which drains in chunks sent as
 * property-change signals. The notifying flag decides whether output is queued at all, and the
 * awaiting flag keeps a single chunk in flight until Confirm. Startup is a chain in which the
 * objects, the application and the advertisement are registered in that order, and a disconnect
 * signal resets the queue and both flags.
 */
#include "tests/radio/amplifier_peripheral.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDebug>
#include <QMap>
#include <algorithm>

namespace orlivo {

namespace {

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

constexpr const char* kBluez = "org.bluez";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kServiceInterface = "org.bluez.GattService1";
constexpr const char* kCharacteristicInterface = "org.bluez.GattCharacteristic1";
constexpr const char* kAdvertisementInterface = "org.bluez.LEAdvertisement1";
constexpr const char* kDeviceInterface = "org.bluez.Device1";
// The three UUIDs are the 16-bit values AE00, AE01 and AE02 set into the Bluetooth base UUID.
constexpr const char* kServiceUuid = "0000ae00-0000-1000-8000-00805f9b34fb";
constexpr const char* kWriteUuid = "0000ae01-0000-1000-8000-00805f9b34fb";
constexpr const char* kNotifyUuid = "0000ae02-0000-1000-8000-00805f9b34fb";

Bytes bytesOf(const QByteArray& data) { return Bytes(data.begin(), data.end()); }

// Calls `answered` with the error's text, or an empty text, once the call has its answer.
void whenAnswered(const QDBusPendingCall& call, QObject* owner,
                  const std::function<void(const QString&)>& answered) {
  // The owner is the watcher's parent, so destroying the owner before the answer also destroys the
  // watcher and the callback does not run.
  auto* watcher = new QDBusPendingCallWatcher(call, owner);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                   [answered](QDBusPendingCallWatcher* w) {
                     // The watcher is still emitting its signal here, so it is deleted later from
                     // the event loop, which also keeps it readable on the next line.
                     w->deleteLater();
                     answered(w->isError() ? w->error().message() : QString());
                   });
}

}  // namespace

AmplifierPeripheral::AmplifierPeripheral(QDBusConnection bus, QString adapterPath, QString name,
                                         VirtualProcessor& processor)
    : _bus(std::move(bus)),
      _adapterPath(std::move(adapterPath)),
      _name(std::move(name)),
      _processor(processor) {
  // QtDBus can marshal these nested maps in the GetManagedObjects reply only once their types are
  // registered.
  qDBusRegisterMetaType<InterfaceProperties>();
  qDBusRegisterMetaType<ManagedObjects>();
  // The callback captures this object, so the processor must not emit frames after the peripheral
  // is destroyed.
  _processor.setOutput([this](const Bytes& frame) { queueIndications(frame); });
}

QString AmplifierPeripheral::path(const char* leaf) const {
  return QString::fromLatin1(kRootPath) + QLatin1Char('/') + QString::fromLatin1(leaf);
}

void AmplifierPeripheral::start(const std::function<void()>& onReady,
                                const std::function<void(const QString&)>& onFailure) {
  // SubPath routes calls for every path below the root to handleMessage. This comes before
  // RegisterApplication because bluetoothd reads the objects while handling that call.
  if (!_bus.registerVirtualObject(QString::fromLatin1(kRootPath), this, QDBusConnection::SubPath)) {
    onFailure(QStringLiteral("cannot register the objects: ") + _bus.lastError().message());
    return;
  }
  // The empty path subscribes to the signals of all BlueZ objects, since the central's device path
  // is not known yet; the slot filters them.
  _bus.connect(QString::fromLatin1(kBluez), QString(), QString::fromLatin1(kPropertiesInterface),
               QStringLiteral("PropertiesChanged"), this,
               SLOT(onBluezPropertiesChanged(QDBusMessage)));
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kBluez), _adapterPath,
                                                     QStringLiteral("org.bluez.GattManager1"),
                                                     QStringLiteral("RegisterApplication"));
  call << QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(kRootPath))) << QVariantMap();
  // bluetoothd reads the objects back (GetManagedObjects, GetAll) before it answers, so the call
  // must not block this thread, which serves those reads.
  whenAnswered(_bus.asyncCall(call), this, [this, onReady, onFailure](const QString& error) {
    if (!error.isEmpty()) {
      onFailure(QStringLiteral("RegisterApplication: ") + error);
      return;
    }
    callAdvertisingManager(
        "RegisterAdvertisement",
        [this, onReady] {
          // The timer starts only after the first advertisement was accepted. Calling start a
          // second time would connect the timeout twice.
          QObject::connect(&_readvertiseTimer, &QTimer::timeout, this,
                           &AmplifierPeripheral::readvertise);
          _readvertiseTimer.start(kReadvertiseMs);
          onReady();
        },
        onFailure);
  });
}

// Exactly one of the two callbacks runs when the answer arrives; the failure text is prefixed with
// the method's name.
void AmplifierPeripheral::callAdvertisingManager(
    const char* method, const std::function<void()>& done,
    const std::function<void(const QString&)>& failed) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kBluez), _adapterPath, QStringLiteral("org.bluez.LEAdvertisingManager1"),
      QString::fromLatin1(method));
  call << QVariant::fromValue(QDBusObjectPath(path("advertisement")));
  // RegisterAdvertisement takes a path and an options map, UnregisterAdvertisement the path alone.
  if (QLatin1String(method) == QLatin1String("RegisterAdvertisement")) {
    call << QVariantMap();
  }
  whenAnswered(_bus.asyncCall(call), this, [method, done, failed](const QString& error) {
    if (error.isEmpty()) {
      done();
    } else {
      failed(QString::fromLatin1(method) + QStringLiteral(": ") + error);
    }
  });
}

void AmplifierPeripheral::readvertise() {
  // The two calls of a round may take longer than the timer's interval; a tick that falls into an
  // unfinished round does nothing.
  if (_centralConnected || _readvertising) {
    return;
  }
  _readvertising = true;
  auto failed = [this](const QString& problem) {
    // The flag has to be cleared on failure as well, or every later tick would return early.
    _readvertising = false;
    qWarning().noquote() << problem;
  };
  // BlueZ refuses to register an advertisement object that is still registered, so the old
  // registration goes first and the new one waits for that answer.
  callAdvertisingManager(
      "UnregisterAdvertisement",
      [this, failed] {
        callAdvertisingManager(
            "RegisterAdvertisement", [this] { _readvertising = false; }, failed);
      },
      failed);
}

QString AmplifierPeripheral::introspect(const QString& /*path*/) const {
  // bluetoothd reads the objects through GetManagedObjects and GetAll, not introspection.
  return QString();
}

// GetManagedObjects, GetAll and Get all answer from here, so they cannot disagree. An unknown pair
// of path and interface gives an empty map.
QVariantMap AmplifierPeripheral::propertiesOf(const QString& objectPath,
                                              const QString& interface) const {
  if (objectPath == path("service") && interface == QLatin1String(kServiceInterface)) {
    return {{"UUID", QString::fromLatin1(kServiceUuid)}, {"Primary", true}};
  }
  if (objectPath == path("service/write") && interface == QLatin1String(kCharacteristicInterface)) {
    return {{"UUID", QString::fromLatin1(kWriteUuid)},
            {"Service", QVariant::fromValue(QDBusObjectPath(path("service")))},
            {"Flags", QStringList{QStringLiteral("write-without-response")}}};
  }
  if (objectPath == path("service/notify") &&
      interface == QLatin1String(kCharacteristicInterface)) {
    return {{"UUID", QString::fromLatin1(kNotifyUuid)},
            {"Service", QVariant::fromValue(QDBusObjectPath(path("service")))},
            {"Flags", QStringList{QStringLiteral("indicate")}},
            {"Notifying", _notifying},
            {"Value", QByteArray()}};
  }
  if (objectPath == path("advertisement") && interface == QLatin1String(kAdvertisementInterface)) {
    return {{"Type", QStringLiteral("peripheral")},
            {"ServiceUUIDs", QStringList{QString::fromLatin1(kServiceUuid)}},
            {"LocalName", _name},
            {"Discoverable", true}};
  }
  return {};
}

bool AmplifierPeripheral::handleMessage(const QDBusMessage& message,
                                        const QDBusConnection& connection) {
  const QString interface = message.interface();
  if (interface == QLatin1String("org.freedesktop.DBus.ObjectManager") &&
      message.member() == QLatin1String("GetManagedObjects") &&
      message.path() == QLatin1String(kRootPath)) {
    ManagedObjects objects;
    // The advertisement is left out because it is not part of the GATT application; bluetoothd
    // reads it through the properties interface after its own registration.
    for (const char* leaf : {"service", "service/write", "service/notify"}) {
      const QString objectPath = path(leaf);
      const QString objectInterface = QString::fromLatin1(
          objectPath == path("service") ? kServiceInterface : kCharacteristicInterface);
      objects[QDBusObjectPath(objectPath)][objectInterface] =
          propertiesOf(objectPath, objectInterface);
    }
    connection.send(message.createReply(QVariant::fromValue(objects)));
    return true;
  }
  if (interface == QLatin1String(kPropertiesInterface)) {
    return handleProperties(message, connection);
  }
  if (interface == QLatin1String(kCharacteristicInterface)) {
    return handleCharacteristic(message, connection);
  }
  // bluetoothd calls Release when it has removed the advertisement itself, so an empty reply is
  // enough.
  if (interface == QLatin1String(kAdvertisementInterface) &&
      message.member() == QLatin1String("Release")) {
    connection.send(message.createReply());
    return true;
  }
  return false;
}

// The first argument names the interface, the second, for Get, the property. GetAll on an unknown
// interface answers with an empty map, while an unknown property or a Set ends in the error reply.
bool AmplifierPeripheral::handleProperties(const QDBusMessage& message,
                                           const QDBusConnection& connection) {
  const QVariantList args = message.arguments();
  if (args.isEmpty()) {
    return false;
  }
  const QVariantMap properties = propertiesOf(message.path(), args.at(0).toString());
  if (message.member() == QLatin1String("GetAll")) {
    connection.send(message.createReply(properties));
    return true;
  }
  if (message.member() == QLatin1String("Get") && args.size() == 2 &&
      properties.contains(args.at(1).toString())) {
    // Get must return a D-Bus variant; without the QDBusVariant wrapper the reply would carry the
    // bare string or boolean type.
    connection.send(
        message.createReply(QVariant::fromValue(QDBusVariant(properties[args.at(1).toString()]))));
    return true;
  }
  connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                           QStringLiteral("no such property")));
  return true;
}

bool AmplifierPeripheral::handleCharacteristic(const QDBusMessage& message,
                                               const QDBusConnection& connection) {
  const QString member = message.member();
  const bool isWrite = message.path() == path("service/write");
  const bool isNotify = message.path() == path("service/notify");
  auto answer = [&](const QDBusMessage& reply) {
    if (message.isReplyRequired()) {
      connection.send(reply);
    }
  };
  if (member == QLatin1String("WriteValue") && isWrite && message.arguments().size() == 2) {
    const Bytes bytes = bytesOf(message.arguments().at(0).toByteArray());
    // QtDBus delivers the options map still marshalled, so it has to be unpacked with qdbus_cast.
    const QVariantMap options =
        qdbus_cast<QVariantMap>(message.arguments().at(1).value<QDBusArgument>());
    if (options.contains(QStringLiteral("device"))) {
      // dropLink needs this device path to know whom to disconnect.
      _centralPath = qdbus_cast<QDBusObjectPath>(options.value(QStringLiteral("device"))).path();
    }
    // The count rises before onWrite runs, so a hook waiting for write 3 sees 3 during the third
    // write. The reply goes out before the processor takes the bytes, because its answer may be
    // sent from inside receive.
    ++_writes;
    answer(message.createReply());
    _processor.receive(bytes);
    if (onWrite) {
      onWrite(bytes);
    }
    return true;
  }
  if (member == QLatin1String("Confirm") && isNotify) {
    answer(message.createReply());
    // Sends the next chunk or, with the queue empty, clears the awaiting flag so that the next
    // frame starts sending by itself.
    sendNextIndication();
    return true;
  }
  if ((member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify")) &&
      isNotify) {
    // The flag is set before onSubscribed runs, as a frame the hook queues would otherwise be
    // dropped.
    _notifying = member == QLatin1String("StartNotify");
    answer(message.createReply());
    qInfo().noquote() << "indications" << (_notifying ? "on" : "off");
    if (_notifying && onSubscribed) {
      onSubscribed();
    }
    return true;
  }
  answer(message.createErrorReply(QStringLiteral("org.bluez.Error.NotSupported"),
                                  QStringLiteral("not supported")));
  return true;
}

void AmplifierPeripheral::queueIndications(const Bytes& frame) {
  if (!_notifying) {
    return;  // nobody listens: the answer is lost, as over the air
  }
  // Frames join into one byte stream, so a chunk can span two of them. A 25-byte frame sends 20
  // bytes at once; if a 10-byte frame follows before Confirm, the next chunk holds the remaining 5
  // and those 10.
  _outgoing.insert(_outgoing.end(), frame.begin(), frame.end());
  if (!_awaitingConfirmation) {
    sendNextIndication();
  }
}

void AmplifierPeripheral::sendNextIndication() {
  _awaitingConfirmation = !_outgoing.empty();
  if (_outgoing.empty()) {
    return;
  }
  // A queue of 45 bytes leaves as 20, 20 and 5.
  const auto n = std::min<std::size_t>(kIndicationBytes, _outgoing.size());
  QByteArray chunk;
  chunk.reserve(static_cast<int>(n));
  for (std::size_t i = 0; i < n; ++i) {
    chunk.append(static_cast<char>(_outgoing.front()));
    _outgoing.pop_front();
  }
  QDBusMessage changed =
      QDBusMessage::createSignal(path("service/notify"), QString::fromLatin1(kPropertiesInterface),
                                 QStringLiteral("PropertiesChanged"));
  // The signal's arguments are the interface, the changed properties and the invalidated ones; the
  // empty list must be there to complete the signature.
  changed << QString::fromLatin1(kCharacteristicInterface)
          << QVariantMap{{QStringLiteral("Value"), chunk}} << QStringList();
  _bus.send(changed);
  ++_indications;
  if (onIndication) {
    onIndication();
  }
}

void AmplifierPeripheral::onBluezPropertiesChanged(const QDBusMessage& message) {
  const QVariantList args = message.arguments();
  // The trailing slash keeps a path under hci10 from matching the adapter hci1.
  if (args.size() < 2 || args.at(0).toString() != QLatin1String(kDeviceInterface) ||
      !message.path().startsWith(_adapterPath + QLatin1Char('/'))) {
    return;
  }
  const QVariantMap changed = qdbus_cast<QVariantMap>(args.at(1).value<QDBusArgument>());
  auto connected = changed.constFind(QStringLiteral("Connected"));
  // Devices report other property changes too; without Connected the link state stays as it is.
  if (connected == changed.constEnd()) {
    return;
  }
  _centralConnected = connected->toBool();
  if (!_centralConnected) {
    qInfo().noquote() << "central" << message.path() << "disconnected";
    linkLost();
  }
}

// The Confirm for a lost chunk will not come, so a flag left set would block all later sending.
// Clearing the queue keeps the rest of an old answer from the next central, and with notifying
// already off, anything the processor emits in connectionLost is discarded.
void AmplifierPeripheral::linkLost() {
  _notifying = false;
  _awaitingConfirmation = false;
  _outgoing.clear();
  _processor.connectionLost();
}

void AmplifierPeripheral::dropLink() {
  // The path is empty until a write has named its device, so before that there is no link to drop.
  if (_centralPath.isEmpty()) {
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kBluez), _centralPath,
                                                     QString::fromLatin1(kDeviceInterface),
                                                     QStringLiteral("Disconnect"));
  // Nothing is reset here: the disconnection comes back as a Connected change, and that leads to
  // linkLost.
  _bus.asyncCall(call);
}

}  // namespace orlivo
