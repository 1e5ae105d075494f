/*
 * Builds the maps sent to the application from plain values, without keeping any state. The maps
 * are not uniform: scan, connection and notifiable events carry a "type" key, while MTU, service
 * and value events are marked only by their own keys. A written descriptor is the one input that
 * may yield no event.
 */
#include "plugins/bluetoothle/plugin_events.h"

namespace orlivo {

namespace {

// The value a client configuration descriptor holds when indications are on (little-endian 2).
const Bytes kIndicationsOn = {0x02, 0x00};

}  // namespace

ChannelMap PluginEvents::scanResult(const std::string& name, const std::string& deviceId,
                                    const Bytes& manufacturerData, int rssiDbm) {
  return {{"type", "ScanResult"},
          {"name", name},
          {"deviceId", deviceId},
          {"manufacturerData", manufacturerData},
          {"rssi", rssiDbm}};
}

ChannelMap PluginEvents::pairedDevice(const std::string& name, const std::string& deviceId) {
  // Shares the type "ScanResult" with a scanned device, so "paired" is the key that tells the two
  // apart.
  return {{"type", "ScanResult"}, {"name", name}, {"deviceId", deviceId}, {"paired", true}};
}

ChannelMap PluginEvents::connectionState(const std::string& deviceId, bool connected) {
  return {{"type", "ConnectionState"},
          {"deviceId", deviceId},
          {"state", connected ? "connected" : "disconnected"}};
}

ChannelMap PluginEvents::mtuChanged(const std::string& deviceId, int mtuBytes) {
  return {{"deviceId", deviceId}, {"mtuConfig", mtuBytes}};
}

ChannelMap PluginEvents::servicesDiscovered(const std::string& deviceId,
                                            const std::vector<std::string>& serviceUuids) {
  ChannelList services(serviceUuids.begin(), serviceUuids.end());
  return {{"ServiceState", "discovered"}, {"deviceId", deviceId}, {"services", services}};
}

ChannelMap PluginEvents::characteristicValue(const std::string& deviceId,
                                             const std::string& characteristicUuid,
                                             ByteView value) {
  ChannelList bytes;
  bytes.reserve(value.size());
  // Each byte is unsigned and widened to int, so it cannot turn negative: the bytes 0x01 0xFF
  // become the list 1, 255. An empty value gives an empty list.
  for (std::uint8_t b : value) {
    bytes.emplace_back(static_cast<int>(b));
  }
  return {{"deviceId", deviceId},
          {"characteristicValue",
           ChannelMap{{"characteristic", characteristicUuid}, {"value", bytes}}}};
}

ChannelMap PluginEvents::notifiable(const std::string& characteristicUuid, bool ready) {
  return {{"type", "Notifiable"},
          {"characteristic", characteristicUuid},
          {"state", ready ? "ready" : "failed"}};
}

std::optional<ChannelMap> PluginEvents::descriptorWritten(const std::string& descriptorUuid,
                                                          ByteView value,
                                                          const std::string& characteristicUuid) {
  // The UUID is compared as text and case matters, so callers must pass it in lower case with
  // dashes. The value must match in length and content: 02 00 gives "ready", while 00 00, 01 00 or
  // a lone 02 gives no event.
  bool enablesIndications = descriptorUuid == kClientConfigurationUuid &&
                            Bytes(value.begin(), value.end()) == kIndicationsOn;
  if (!enablesIndications) {
    return std::nullopt;
  }
  return notifiable(characteristicUuid, true);
}

}  // namespace orlivo
