#pragma once

#include <string>
#include <vector>

#include "plugins/bluetoothle/windows/gatt_api.h"

namespace orlivo {

using WideText = std::basic_string<WCHAR>;

// A Bluetooth LE device paired in the system's settings that offers the service asked for.
struct PairedDevice {
  std::string id;    // its address, "AA:BB:CC:DD:EE:FF"
  std::string name;  // the name the system shows for it; may be empty
  WideText devicePath;
  WideText servicePath;  // the interface of the service asked for
};

// What SetupAPI's device interface enumeration tells of paired devices and local radios: the
// Windows API has no scanning, only the devices paired before.
class PairedDevices {
 public:
  // The paired devices that offer the service, in the system's order.
  static std::vector<PairedDevice> offering(const GattApi& api, const GUID& service);
  // True when the system has a Bluetooth radio.
  static bool radioPresent(const GattApi& api);

 private:
  struct Interface {
    WideText path;
    std::string friendlyName;
  };
  static std::vector<Interface> interfaces(const GattApi& api, const GUID& interfaceClass);
  static std::string friendlyName(const GattApi& api, HDEVINFO set, SP_DEVINFO_DATA& device);
};

}  // namespace orlivo
