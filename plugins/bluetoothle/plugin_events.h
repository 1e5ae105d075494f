#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/platform/bytes.h"
#include "app/platform/channel_value.h"

namespace orlivo {

// The events the plug-in sends on the message channel, built in one place: their keys, texts and
// value types are what the application's link routes on. No radio is needed to build them.
class PluginEvents {
 public:
  // A device seen while scanning: advertised name, identifier, manufacturer data, RSSI in dBm.
  static ChannelMap scanResult(const std::string& name, const std::string& deviceId,
                               const Bytes& manufacturerData, int rssiDbm);
  // A device the system has paired and that offers the service, listed without scanning: no
  // advertisement was heard, so the event has no RSSI and no manufacturer data.
  static ChannelMap pairedDevice(const std::string& name, const std::string& deviceId);
  // The central link to the device came up (true) or went down (false).
  static ChannelMap connectionState(const std::string& deviceId, bool connected);
  // The link's negotiated ATT MTU in bytes.
  static ChannelMap mtuChanged(const std::string& deviceId, int mtuBytes);
  // Service discovery finished: the UUIDs of every service the device offers.
  static ChannelMap servicesDiscovered(const std::string& deviceId,
                                       const std::vector<std::string>& serviceUuids);
  // Bytes indicated on a characteristic, as a list of integers 0..255.
  static ChannelMap characteristicValue(const std::string& deviceId,
                                        const std::string& characteristicUuid, ByteView value);
  // Indications on the characteristic are enabled (ready) or could not be (failed).
  static ChannelMap notifiable(const std::string& characteristicUuid, bool ready);

  // The answer to a written descriptor: when it is the client characteristic configuration
  // (UUID 0x2902) and the value enables indications, "ready" for the characteristic the
  // descriptor belongs to (never the descriptor's own UUID); none for any other write.
  static std::optional<ChannelMap> descriptorWritten(const std::string& descriptorUuid,
                                                     ByteView value,
                                                     const std::string& characteristicUuid);

  // The client characteristic configuration descriptor's UUID, lower-case.
  static constexpr const char* kClientConfigurationUuid = "00002902-0000-1000-8000-00805f9b34fb";
};

}  // namespace orlivo
