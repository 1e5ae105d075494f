#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <deque>
#include <functional>

#include "app/platform/bytes.h"
#include "simulator/virtual_processor.h"

namespace orlivo {

// The amplifier as a Bluetooth LE peripheral on one of BlueZ's adapters: it advertises its name
// and the DSP service, and serves that service through bluetoothd's GATT server (D-Bus objects
// under kRootPath). Bytes written to the write characteristic go to the virtual processor; its
// answers leave as 20-byte indications on the notify characteristic, as a real amplifier's do
// with the default ATT MTU, one at a time: the next after bluetoothd reported the central's
// confirmation of the last (Confirm), as a single-bearer Bluetooth module sends them. A
// disconnection of the central resets the processor's session.
class AmplifierPeripheral : public QDBusVirtualObject {
  Q_OBJECT

 public:
  static constexpr const char* kRootPath = "/org/orlivo/amplifier";
  static constexpr int kIndicationBytes = 20;
  // btvirt's simulated radio hands an advertisement to scanners only when advertising or scanning
  // is switched on, where a real radio repeats it every interval; so while no central is
  // connected the advertisement is registered anew this often, and a scan started later finds it.
  static constexpr int kReadvertiseMs = 1000;

  AmplifierPeripheral(QDBusConnection bus, QString adapterPath, QString name,
                      VirtualProcessor& processor);

  // Registers the GATT application and the advertisement with the adapter; the answers arrive
  // later, through `onReady` (an empty text) or `onFailure`.
  void start(const std::function<void()>& onReady,
             const std::function<void(const QString&)>& onFailure);

  // Drops the central's link from this side (the fault of a peripheral that loses power).
  void dropLink();
  // Sends a frame of the amplifier's own accord, in indications like its answers.
  void indicate(const Bytes& frame) { queueIndications(frame); }

  // Counters for the run's summary.
  int writesReceived() const { return _writes; }
  int indicationsSent() const { return _indications; }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  // Called with every write's bytes, after the processor took them, and after every indication
  // handed to bluetoothd.
  std::function<void(const Bytes&)> onWrite;
  std::function<void()> onIndication;
  // Called as soon as a central has switched the indications on.
  std::function<void()> onSubscribed;

 private slots:
  void onBluezPropertiesChanged(const QDBusMessage& message);

 private:
  QVariantMap propertiesOf(const QString& path, const QString& interface) const;
  bool handleProperties(const QDBusMessage& message, const QDBusConnection& connection);
  bool handleCharacteristic(const QDBusMessage& message, const QDBusConnection& connection);
  void queueIndications(const Bytes& frame);
  void sendNextIndication();
  void linkLost();
  void callAdvertisingManager(const char* method, const std::function<void()>& done,
                              const std::function<void(const QString&)>& failed);
  void readvertise();
  QString path(const char* leaf) const;

  QDBusConnection _bus;
  QString _adapterPath;
  QString _name;
  VirtualProcessor& _processor;
  bool _notifying = false;
  bool _awaitingConfirmation = false;
  bool _centralConnected = false;
  bool _readvertising = false;
  QTimer _readvertiseTimer;
  std::deque<std::uint8_t> _outgoing;
  QString _centralPath;  // the device object of the central that wrote last
  int _writes = 0;
  int _indications = 0;
};

}  // namespace orlivo
