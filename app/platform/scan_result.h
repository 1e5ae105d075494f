#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/platform/bytes.h"
#include "app/platform/channel_value.h"

namespace orlivo {

// One advertisement seen while scanning: what the device list shows of a device.
struct ScanResult {
  std::string name;      // shown in the device list; may be empty
  std::string deviceId;  // the plug-in's identifier, passed back in every request
  Bytes manufacturerData;
  std::int64_t rssi = 0;  // dBm; 0 when the plug-in lists the device without hearing it
  // Listed because the system knows it (paired in the system's settings), not seen advertising.
  bool paired = false;

  // Reads a "ScanResult" event map; throws ChannelValueError when "name" or "deviceId" is not a
  // text, or when "manufacturerData" / "rssi" / "paired" are present with another type.
  static ScanResult fromMap(const ChannelValue& map);

  bool operator==(const ScanResult&) const = default;
};

}  // namespace orlivo
