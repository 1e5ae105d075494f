#pragma once

#include <string>

namespace orlivo {

// The device the user chose in the device list: the link's identifier of it and the name it
// advertised (empty when none came). Kept in the application context from the tap on its row on,
// so what is journalled for a processor can be told apart from what belongs to another.
struct ChosenDevice {
  std::string deviceId;
  std::string name;
};

}  // namespace orlivo
