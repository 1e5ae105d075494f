#pragma once

#include <optional>
#include <string>

#include "app/platform/clock.h"

namespace orlivo {

// What the processor reported about itself. Written by the protocol layer (device information
// and parameter dump) and shown by the Device model, which sits above the protocol.
struct DeviceState {
  std::string model;
  std::string firmware;
  int protocolVersion = 2;
  std::optional<LocalDateTime> activationTime;
  bool routingEditable = true;
  bool channelsLinked = false;

  bool operator==(const DeviceState&) const = default;
};

}  // namespace orlivo
