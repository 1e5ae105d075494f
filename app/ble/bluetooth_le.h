#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/ble/blue_connection_state.h"
#include "app/ble/event_stream.h"
#include "app/platform/app_context.h"
#include "app/platform/bytes.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/channel_value.h"
#include "app/platform/error.h"
#include "app/platform/log.h"
#include "app/platform/scan_result.h"

namespace orlivo {

// Names and UUIDs of the plug-in boundary.
namespace ble {
inline constexpr const char* kMethodChannel = "bluetoothle/method";
inline constexpr const char* kMessageChannel = "bluetoothle/message";
inline constexpr const char* kServiceUuid = "0000ae00-0000-1000-8000-00805f9b34fb";
inline constexpr const char* kWriteCharacteristicUuid = "0000ae01-0000-1000-8000-00805f9b34fb";
inline constexpr const char* kNotifyCharacteristicUuid = "0000ae02-0000-1000-8000-00805f9b34fb";
}  // namespace ble

// The application's client of the Bluetooth LE plug-in: requests go out on the method channel,
// the plug-in's events come back on the message channel and are routed to four handler slots
// and two streams. One per application context.
class BluetoothLE {
 public:
  using ConnectionHandler = std::function<void(const std::string& deviceId, BlueConnectionState)>;
  using ServiceHandler = std::function<void(const std::string& deviceId, const std::string& uuid)>;
  using ValueHandler = std::function<void(const std::string& deviceId,
                                          const std::string& characteristic, const Bytes& value)>;
  using NotifiableHandler = std::function<void(const std::string& characteristic, bool ready)>;
  using AvailabilityAnswer = std::function<void(bool available)>;
  // A refused request (kLinkRequestFailed: the method and the plug-in's reason) or an answer of
  // the wrong kind (kBadAnswer).
  using FailureAnswer = std::function<void(const Error& error)>;

  // Registers the event handler on the message channel of `messenger`; lines go to `log`. Both
  // must outlive the client.
  using Collaborators = orlivo::Collaborators<ChannelMessenger, Log>;
  BluetoothLE(ChannelMessenger& messenger, Log& log);
  ~BluetoothLE();
  BluetoothLE(const BluetoothLE&) = delete;
  BluetoothLE& operator=(const BluetoothLE&) = delete;

  // Asks whether the adapter is usable. A null answer counts as false; a failed request calls
  // onFailure instead (when given).
  void isAvailable(AvailabilityAnswer onAnswer, FailureAnswer onFailure = nullptr);
  // Whether the plug-in has a Bluetooth LE stack for this system at all (false: no adapter can
  // ever be available). A plug-in that does not know the question fails it.
  void isSupported(AvailabilityAnswer onAnswer, FailureAnswer onFailure = nullptr);
  // Request "pairingRequired": true when the radio lists only devices paired in the system's
  // settings; a null answer means false.
  void isPairingRequired(AvailabilityAnswer onAnswer, FailureAnswer onFailure = nullptr);
  void startScan();
  void stopScan();
  void connect(const std::string& deviceId);
  void disconnect(const std::string& deviceId);
  void discoverServices(const std::string& deviceId);
  // Enables indications on the notify characteristic of the DSP service.
  void setNotifiable(const std::string& deviceId);
  // Writes without response to the write characteristic; returns once the request is issued.
  void writeValue(const std::string& deviceId, const Bytes& value);

  void setConnectionHandler(ConnectionHandler handler) { _connectionHandler = std::move(handler); }
  void setServiceHandler(ServiceHandler handler) { _serviceHandler = std::move(handler); }
  void setValueHandler(ValueHandler handler) { _valueHandler = std::move(handler); }
  void setNotifiableHandler(NotifiableHandler handler) { _notifiableHandler = std::move(handler); }

  // Scan results, converted from the raw event maps for each listener.
  EventStream<ScanResult>& scanResultStream() { return _scanResults; }
  // MTU reports of the plug-in (bytes).
  EventStream<std::int64_t>& mtuStream() { return _mtu; }

  // Routes one event map of the message channel; failures are logged and the event dropped.
  void handleMessage(const ChannelValue& message);

 private:
  void request(const std::string& method, ChannelMap arguments = {});
  // Asks `method`, whose answer is a boolean; a null answer counts as `whenNull`.
  void askYesOrNo(const std::string& method, bool whenNull, AvailabilityAnswer onAnswer,
                  FailureAnswer onFailure);
  void routeByType(const ChannelValue& message);
  void routeByContent(const ChannelValue& message);
  void handleValue(const ChannelValue& message, const ChannelValue& characteristicValue);

  ChannelMessenger& _messenger;
  Logger _log;
  ConnectionHandler _connectionHandler;
  ServiceHandler _serviceHandler;
  ValueHandler _valueHandler;
  NotifiableHandler _notifiableHandler;
  EventStream<ChannelValue> _rawScanResults;
  EventStream<ScanResult> _scanResults;
  EventStream<std::int64_t> _mtu;
  StreamSubscription _scanConversion;
};

}  // namespace orlivo
