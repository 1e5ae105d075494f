#include "app/platform/scan_result.h"

namespace orlivo {

ScanResult ScanResult::fromMap(const ChannelValue& map) {
  ScanResult result;
  result.name = map.at("name").asString();
  result.deviceId = map.at("deviceId").asString();
  // Neither value is used; they are type-checked so a malformed event is noticed.
  if (const ChannelValue* data = map.find("manufacturerData"); data != nullptr && !data->isNull()) {
    result.manufacturerData = data->asBytes();
  }
  if (const ChannelValue* rssi = map.find("rssi"); rssi != nullptr && !rssi->isNull()) {
    result.rssi = rssi->asInt();
  }
  if (const ChannelValue* paired = map.find("paired"); paired != nullptr && !paired->isNull()) {
    result.paired = paired->asBool();
  }
  return result;
}

}  // namespace orlivo
