/*
 * Finds paired Bluetooth LE devices by walking the system's device interface lists. interfaces()
 * collects the path and friendly name of the present interfaces of one class. offering() runs it
 * once for the service and once for the devices and joins the two lists by the address in their
 * paths, while radioPresent() looks whether the radio class has an entry. The SetupAPI entries of
 * the GattApi must be filled in before either is called.
 */
#include "plugins/bluetoothle/windows/paired_devices.h"

#include <cstddef>
#include <map>
#include <optional>

#include "plugins/bluetoothle/windows/gatt_text.h"

namespace orlivo {

namespace {

// Sizes a well-behaved system never reaches; anything above is refused, not allocated.
constexpr DWORD kMaxDetailBytes = 64 * 1024;
constexpr DWORD kMaxNameBytes = 4 * 1024;

std::optional<std::string> addressOf(const WideText& path) {
  return GattText::addressOfInterfacePath(GattText::utf8(path.data(), path.size()));
}

}  // namespace

std::string PairedDevices::friendlyName(const GattApi& api, HDEVINFO set, SP_DEVINFO_DATA& device) {
  DWORD required = 0;
  // Asked without a buffer, just for the size in bytes; the return value is ignored because the
  // size decides below.
  api.getDeviceRegistryProperty(set, &device, SPDRP_FRIENDLYNAME, nullptr, nullptr, 0, &required);
  if (required < sizeof(WCHAR) || required > kMaxNameBytes) {
    return {};
  }
  // Whole UTF-16 units: 18 bytes make 9, with the terminating NUL, at which utf8() stops.
  std::vector<WCHAR> name(required / sizeof(WCHAR));
  if (!api.getDeviceRegistryProperty(set, &device, SPDRP_FRIENDLYNAME, nullptr,
                                     reinterpret_cast<BYTE*>(name.data()),
                                     static_cast<DWORD>(name.size() * sizeof(WCHAR)), nullptr)) {
    return {};
  }
  return GattText::utf8(name.data(), name.size());
}

std::vector<PairedDevices::Interface> PairedDevices::interfaces(const GattApi& api,
                                                                const GUID& interfaceClass) {
  std::vector<Interface> found;
  HDEVINFO set =
      api.getClassDevs(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE || set == nullptr) {
    return found;
  }
  SP_DEVICE_INTERFACE_DATA data{};
  // SetupAPI checks cbSize and refuses a structure where it is not set.
  data.cbSize = sizeof data;
  // The enumeration ends with ERROR_NO_MORE_ITEMS; any other failure ends it just as well.
  for (DWORD i = 0; api.enumDeviceInterfaces(set, nullptr, &interfaceClass, i, &data); ++i) {
    DWORD required = 0;
    api.getDeviceInterfaceDetail(set, &data, nullptr, 0, &required, nullptr);
    constexpr DWORD kHeader = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
    if (required <= kHeader || required > kMaxDetailBytes) {
      continue;
    }
    // DWORDs give the structure the alignment it needs, and the count is rounded up: 101 bytes
    // take 26 DWORDs.
    std::vector<DWORD> storage((required + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
    // The size of the fixed structure, not of the buffer, whose size goes into the call by itself.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!api.getDeviceInterfaceDetail(set, &data, detail, required, nullptr, &device)) {
      continue;
    }
    const std::size_t units = (required - kHeader) / sizeof(WCHAR);
    WideText path(detail->DevicePath, units);
    // Cut at the first NUL, so the terminator does not count as part of the path.
    path.resize(path.find(WCHAR(0)) == WideText::npos ? units : path.find(WCHAR(0)));
    found.push_back({std::move(path), friendlyName(api, set, device)});
  }
  api.destroyDeviceInfoList(set);
  return found;
}

std::vector<PairedDevice> PairedDevices::offering(const GattApi& api, const GUID& service) {
  std::map<std::string, WideText> servicePaths;
  for (Interface& s : interfaces(api, service)) {
    if (auto address = addressOf(s.path)) {
      // When an address comes twice, emplace keeps the first path.
      servicePaths.emplace(*address, std::move(s.path));
    }
  }
  std::vector<PairedDevice> devices;
  // Without a service interface nothing can match, so the second enumeration is spared.
  if (servicePaths.empty()) {
    return devices;
  }
  for (Interface& d : interfaces(api, gatt::GUID_BLUETOOTHLE_DEVICE_INTERFACE)) {
    auto address = addressOf(d.path);
    // From here on, service is the map entry and hides the GUID of the same name. A path without a
    // readable address counts as not found.
    auto service = address ? servicePaths.find(*address) : servicePaths.end();
    if (service != servicePaths.end()) {
      devices.push_back({*address, std::move(d.friendlyName), std::move(d.path), service->second});
    }
  }
  return devices;
}

bool PairedDevices::radioPresent(const GattApi& api) {
  return !interfaces(api, gatt::GUID_BTHPORT_DEVICE_INTERFACE).empty();
}

}  // namespace orlivo
