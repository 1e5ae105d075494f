#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/bluetoothle/windows/gatt_declarations.h"

namespace orlivo {

// The texts the Windows backend makes of what the system hands it, and back: UUIDs as the
// channel writes them, device addresses out of interface paths, UTF-16 names, HRESULT codes.
// Every reader checks its bounds and answers none for text of another shape.
class GattText {
 public:
  // "0000ae00-0000-1000-8000-00805f9b34fb": lower case; a 16-bit UUID on the Bluetooth base.
  static std::string uuid(const gatt::BTH_LE_UUID& uuid);
  static std::string guid(const GUID& guid);
  static std::optional<GUID> guidFromText(std::string_view text);

  // The device address a device interface path names, "AA:BB:CC:DD:EE:FF": the twelve hex digits
  // that end its second '#'-separated part after an underscore, as in
  // \\?\BTHLE#Dev_c0a1b2c3d4e5#... (the device) and
  // \\?\BTHLEDevice#{...}_Dev_VID&02000a_PID&0001_REV&0001_c0a1b2c3d4e5#... (one of its services).
  static std::optional<std::string> addressOfInterfacePath(std::string_view path);

  // UTF-16 as the system writes it to UTF-8; lone surrogates become U+FFFD. Stops at a NUL.
  static std::string utf8(const WCHAR* text, std::size_t units);

  // "0x8007048F".
  static std::string hresult(HRESULT code);
};

}  // namespace orlivo
