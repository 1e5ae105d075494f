/*
 * Sends requests to the Bluetooth plug-in and sorts the events it sends back. Requests return at
 * once, and their outcome arrives later in a callback that logs it or hands it to the caller. Each
 * incoming event is looked at twice, first by its "type" field and then by the keys it carries,
 * and goes to a handler slot or a stream. Scan results take one more step, from the raw stream
 * through the conversion set up in the constructor to the typed stream. A malformed event throws
 * while being read, and handleMessage turns that into a log line.
 */
#include "app/ble/bluetooth_le.h"

#include <exception>

#include "app/platform/channel_messenger.h"
#include "app/platform/error_texts.h"
#include "app/platform/log.h"

namespace orlivo {

namespace {

// The plug-in's refusal of a request, as an error of the link.
Error refusal(const std::string& method, const MethodResult& result) {
  return makeError(ErrorCode::kLinkRequestFailed, {method, result.error});
}

// Throws on the first element out of range, so a caller gets the whole list or nothing.
Bytes byteListToBytes(const ChannelList& list) {
  Bytes bytes;
  bytes.reserve(list.size());
  for (const ChannelValue& v : list) {
    std::int64_t b = v.asInt();
    // Tested before the narrowing cast below, which would turn 256 into 0 and -1 into 255.
    if (b < 0 || b > 255) {
      throw ChannelValueError("value " + std::to_string(b) + " is not a byte");
    }
    bytes.push_back(static_cast<std::uint8_t>(b));
  }
  return bytes;
}

}  // namespace

BluetoothLE::BluetoothLE(ChannelMessenger& messenger, Log& log)
    : _messenger(messenger), _log(log, LogModule::kLink) {
  _messenger.setMessageHandler(ble::kMessageChannel,
                               [this](const ChannelValue& message) { handleMessage(message); });
  // The conversion (and its log line) happens once per raw map, only while someone listens.
  _scanConversion = _rawScanResults.listen([this](const ChannelValue& map) {
    if (!_scanResults.hasListeners()) {
      return;
    }
    ScanResult result = ScanResult::fromMap(map);
    _log.debug("ScanResult " + result.name);
    _scanResults.add(result);
  });
}

// The registered handler captures this, so it is taken off the channel before the members it uses
// are destroyed.
BluetoothLE::~BluetoothLE() { _messenger.setMessageHandler(ble::kMessageChannel, nullptr); }

// For requests whose caller does not wait: the outcome ends in the log. The callback holds copies
// of the method name and the logger rather than this, so an answer that comes after the client is
// gone does not touch it.
void BluetoothLE::request(const std::string& method, ChannelMap arguments) {
  _messenger.invokeMethod(
      ble::kMethodChannel, method, ChannelValue(std::move(arguments)),
      [method, log = _log](const MethodResult& result) {
        if (result.ok) {
          log.debug(method + " invokeMethod success");
        } else {
          log.warning("unhandled error: " + errorLogText(refusal(method, result)));
        }
      });
}

void BluetoothLE::isAvailable(AvailabilityAnswer onAnswer, FailureAnswer onFailure) {
  askYesOrNo("isAvailable", false, std::move(onAnswer), std::move(onFailure));
}

void BluetoothLE::isSupported(AvailabilityAnswer onAnswer, FailureAnswer onFailure) {
  // Only an explicit "no" says the system has no stack.
  askYesOrNo("isSupported", true, std::move(onAnswer), std::move(onFailure));
}

void BluetoothLE::isPairingRequired(AvailabilityAnswer onAnswer, FailureAnswer onFailure) {
  askYesOrNo("pairingRequired", false, std::move(onAnswer), std::move(onFailure));
}

// Calls either onAnswer or onFailure for an answer, not both. onFailure may be empty, but onAnswer
// is called untested and must hold a function. As in request, the callback captures no this.
void BluetoothLE::askYesOrNo(const std::string& method, bool whenNull, AvailabilityAnswer onAnswer,
                             FailureAnswer onFailure) {
  _messenger.invokeMethod(ble::kMethodChannel, method, ChannelValue(),
                          [method, whenNull, onAnswer = std::move(onAnswer),
                           onFailure = std::move(onFailure), log = _log](const MethodResult& r) {
                            if (!r.ok) {
                              const Error error = refusal(method, r);
                              log.warning(errorLogText(error));
                              if (onFailure) {
                                onFailure(error);
                              }
                              return;
                            }
                            // Null is settled before the type test, otherwise it would end as
                            // kBadAnswer. With a null answer isSupported reports true, while
                            // isAvailable and isPairingRequired report false.
                            if (r.value.isNull()) {
                              onAnswer(whenNull);
                            } else if (r.value.isBool()) {
                              onAnswer(r.value.asBool());
                            } else {
                              const Error error = makeError(ErrorCode::kBadAnswer);
                              log.warning(method + " failed: " + errorLogText(error));
                              if (onFailure) {
                                onFailure(error);
                              }
                            }
                          });
}

void BluetoothLE::startScan() { request("startScan"); }

void BluetoothLE::stopScan() { request("stopScan"); }

void BluetoothLE::connect(const std::string& deviceId) {
  request("connect", {{"deviceId", deviceId}});
}

void BluetoothLE::disconnect(const std::string& deviceId) {
  request("disconnect", {{"deviceId", deviceId}});
}

void BluetoothLE::discoverServices(const std::string& deviceId) {
  request("discoverServices", {{"deviceId", deviceId}});
}

void BluetoothLE::setNotifiable(const std::string& deviceId) {
  request("setNotifiable", {{"deviceId", deviceId},
                            {"service", ble::kServiceUuid},
                            {"characteristic", ble::kNotifyCharacteristicUuid},
                            {"bleInputProperty", "indication"}});
}

void BluetoothLE::writeValue(const std::string& deviceId, const Bytes& value) {
  ChannelMap arguments{{"deviceId", deviceId},
                       {"service", ble::kServiceUuid},
                       {"characteristic", ble::kWriteCharacteristicUuid},
                       {"value", value},
                       {"bleOutputProperty", "withoutResponse"}};
  // Not awaited: a failure is only reported, the writer goes on with the next chunk.
  _messenger.invokeMethod(
      ble::kMethodChannel, "writeValue", ChannelValue(std::move(arguments)),
      [log = _log](const MethodResult& result) {
        if (!result.ok) {
          log.warning("writeValue catchError");
          log.warning("unhandled error: " + errorLogText(refusal("writeValue", result)));
        }
      });
}

// The try block also covers the handlers and stream listeners called from here, so a
// std::exception thrown by one of them is logged too. If routeByType throws, routeByContent is
// skipped for that event.
void BluetoothLE::handleMessage(const ChannelValue& message) {
  _log.debugLazily([&] { return "_handleMessage " + message.toString(); });
  try {
    routeByType(message);
    routeByContent(message);
  } catch (const std::exception& e) {
    _log.warning(std::string("_handleMessage failed: ") + e.what());
  }
}

// An event without a text "type" is no error here: it is left to routeByContent. Unknown kinds
// pass through silently.
void BluetoothLE::routeByType(const ChannelValue& message) {
  const ChannelValue* type = message.find("type");
  if (type == nullptr || !type->isString()) {
    return;
  }
  const std::string& kind = type->asString();
  if (kind == "ScanResult") {
    _rawScanResults.add(message);
  } else if (kind == "ConnectionState") {
    // The fields are read before the handler is tested, so a malformed event is logged even when
    // no handler is set.
    const std::string& deviceId = message.at("deviceId").asString();
    BlueConnectionState state = parseBlueConnectionState(message.at("state").asString());
    if (_connectionHandler) {
      _connectionHandler(deviceId, state);
    }
  } else if (kind == "Notifiable") {
    // Any state text other than "ready" is passed on as false.
    bool ready = message.at("state").asString() == "ready";
    const std::string& characteristic = message.at("characteristic").asString();
    if (_notifiableHandler) {
      _notifiableHandler(characteristic, ready);
    }
  }
}

// Tests the keys in a fixed order and acts on the first one found: an event with both
// "characteristicValue" and "mtuConfig" delivers the value and ignores the MTU.
void BluetoothLE::routeByContent(const ChannelValue& message) {
  if (const ChannelValue* serviceState = message.find("ServiceState")) {
    if (serviceState->asString() != "discovered") {
      return;
    }
    const std::string& deviceId = message.at("deviceId").asString();
    // One handler call for each service, in list order. An entry that is not text throws at its
    // turn, after the earlier ones have been delivered.
    for (const ChannelValue& uuid : message.at("services").asList()) {
      const std::string& text = uuid.asString();
      if (_serviceHandler) {
        _serviceHandler(deviceId, text);
      }
    }
    return;
  }
  if (const ChannelValue* characteristicValue = message.find("characteristicValue")) {
    handleValue(message, *characteristicValue);
    return;
  }
  if (const ChannelValue* mtu = message.find("mtuConfig")) {
    _mtu.add(mtu->asInt());
  }
}

void BluetoothLE::handleValue(const ChannelValue& message,
                              const ChannelValue& characteristicValue) {
  // Without a receiver the event is dropped before its bytes are converted.
  if (!_valueHandler) {
    return;
  }
  const std::string& deviceId = message.at("deviceId").asString();
  const std::string& characteristic = characteristicValue.at("characteristic").asString();
  // Converted in full before the handler runs, so a bad byte at the end of the list means the
  // handler sees none of the value.
  Bytes value = byteListToBytes(characteristicValue.at("value").asList());
  _valueHandler(deviceId, characteristic, value);
}

}  // namespace orlivo
