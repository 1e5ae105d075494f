/*
 * Binds the Windows Bluetooth GATT, device setup and kernel functions at run time, so the program
 * still starts where they are absent. A table of module and function names runs parallel to the
 * list of pointer slots, and both filling the slots and listing the missing ones walk the two
 * together by index. Callers should check usable before calling through the slots.
 */
#include "plugins/bluetoothle/windows/gatt_api.h"

#include <type_traits>

namespace orlivo {

namespace {

constexpr const char* kGattModule = "bluetoothapis.dll";
constexpr const char* kSetupModule = "setupapi.dll";
constexpr const char* kKernelModule = "kernel32.dll";

template <class Slot>
void take(Slot& slot, GattApi::AnyFunction found) {
  // Every function pointer converts to and from void (*)() unchanged.
  slot = reinterpret_cast<Slot>(found);
}

// Calls fn(slot, index) for every entry, in the order of entries().
template <class Api, class Fn>
void forEachSlot(Api& api, Fn fn) {
  // The index ties a slot to its row in entries(), so both lists must change together: slot 7,
  // getClassDevs, takes SetupDiGetClassDevsW. A swapped pair would store a function under the
  // wrong signature, and the cast in take hides that from the compiler.
  std::size_t i = 0;
  fn(api.getServices, i++);
  fn(api.getCharacteristics, i++);
  fn(api.getDescriptors, i++);
  fn(api.setCharacteristicValue, i++);
  fn(api.setDescriptorValue, i++);
  fn(api.registerEvent, i++);
  fn(api.unregisterEvent, i++);
  fn(api.getClassDevs, i++);
  fn(api.enumDeviceInterfaces, i++);
  fn(api.getDeviceInterfaceDetail, i++);
  fn(api.getDeviceRegistryProperty, i++);
  fn(api.destroyDeviceInfoList, i++);
  fn(api.createFile, i++);
  fn(api.closeHandle, i++);
  fn(api.getLastError, i++);
}

}  // namespace

const std::array<GattApi::Entry, GattApi::kEntryCount>& GattApi::entries() {
  static const std::array<Entry, kEntryCount> kEntries = {{
      {kGattModule, "BluetoothGATTGetServices"},
      {kGattModule, "BluetoothGATTGetCharacteristics"},
      {kGattModule, "BluetoothGATTGetDescriptors"},
      {kGattModule, "BluetoothGATTSetCharacteristicValue"},
      {kGattModule, "BluetoothGATTSetDescriptorValue"},
      {kGattModule, "BluetoothGATTRegisterEvent"},
      {kGattModule, "BluetoothGATTUnregisterEvent"},
      {kSetupModule, "SetupDiGetClassDevsW"},
      {kSetupModule, "SetupDiEnumDeviceInterfaces"},
      {kSetupModule, "SetupDiGetDeviceInterfaceDetailW"},
      {kSetupModule, "SetupDiGetDeviceRegistryPropertyW"},
      {kSetupModule, "SetupDiDestroyDeviceInfoList"},
      {kKernelModule, "CreateFileW"},
      {kKernelModule, "CloseHandle"},
      {kKernelModule, "GetLastError"},
  }};
  return kEntries;
}

GattApi GattApi::resolve(const Lookup& lookup) {
  GattApi api;
  forEachSlot(api, [&](auto& slot, std::size_t i) {
    // An empty lookup leaves each slot null, and missing() then lists every name.
    take(slot, lookup ? lookup(entries()[i].module, entries()[i].name) : nullptr);
  });
  return api;
}

std::vector<std::string> GattApi::missing() const {
  std::vector<std::string> names;
  forEachSlot(*this, [&](const auto& slot, std::size_t i) {
    if (slot == nullptr) {
      names.emplace_back(entries()[i].name);
    }
  });
  return names;
}

bool GattApi::usable() const {
  // Must come first, since the probe below calls through a slot that could be null.
  if (!missing().empty()) {
    return false;
  }
  USHORT actual = 0;
  // A probe with an invalid handle: a working implementation has to refuse it with an error, a
  // negative HRESULT. Success or either "not implemented" code marks a function that exists but
  // does no work.
  const HRESULT answer = getServices(INVALID_HANDLE_VALUE, 0, nullptr, &actual, 0);
  return answer < 0 && answer != win32::kNotImplemented &&
         answer != win32::fromWin32(win32::kErrorCallNotImplemented);
}

#ifdef _WIN32

bool GattApi::runningUnderWine() {
  // ntdll is already loaded in every Windows process, so asking for its handle loads nothing.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

GattApi GattApi::loadSystem() {
  if (runningUnderWine()) {
    // Wine exports the GATT functions as stubs that raise an exception when called: there is
    // no asking them safely, so Wine counts as a system without Bluetooth LE.
    return {};
  }
  return resolve([](const char* module, const char* name) -> AnyFunction {
    // Widening character by character is enough because the module names are plain ASCII.
    std::wstring wide(module, module + std::char_traits<char>::length(module));
    // Only from the system folder, never a DLL of the same name beside the program.
    HMODULE handle = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The module is not freed, which keeps the returned pointer valid.
    return handle == nullptr ? nullptr
                             : reinterpret_cast<AnyFunction>(GetProcAddress(handle, name));
  });
}

#else

bool GattApi::runningUnderWine() { return false; }

GattApi GattApi::loadSystem() { return {}; }

#endif

}  // namespace orlivo
