#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/platform/bytes.h"

namespace orlivo {

// The ATT traffic of one controller in a btmon capture (btsnoop file in the monitor format):
// the values of the Write Commands it sent and of the Handle Value Indications it received, in
// order, on the fixed ATT channel. ACL fragments are joined per connection and direction first.
struct AttTraffic {
  std::vector<Bytes> writeCommands;
  std::vector<Bytes> indications;
};

// None when the file cannot be read or is no monitor capture.
std::optional<AttTraffic> readAttTraffic(const std::string& path, int controllerIndex);

}  // namespace orlivo
