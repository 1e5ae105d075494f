#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "plugins/bluetoothle/windows/gatt_declarations.h"

namespace orlivo {

// Every system function the Windows Bluetooth LE backend calls, in one table filled at run time:
// the GATT calls of BluetoothApis.dll, SetupAPI's device interface enumeration, and the opening
// and closing of device handles. Nothing is linked at load time, so a system that lacks a
// function (Windows 7, Wine) starts as usual and the backend says it has no Bluetooth LE.
struct GattApi {
  // A function found by its module and name, or null.
  using AnyFunction = void (*)();
  using Lookup = std::function<AnyFunction(const char* module, const char* name)>;

  struct Entry {
    const char* module;
    const char* name;
  };
  static constexpr std::size_t kEntryCount = 15;
  // The module and name of every entry, in the order of the members below.
  static const std::array<Entry, kEntryCount>& entries();

  HRESULT(ORLIVO_WINAPI* getServices)
  (HANDLE device, USHORT count, gatt::BTH_LE_GATT_SERVICE* services, USHORT* actual,
   ULONG flags) = nullptr;
  HRESULT(ORLIVO_WINAPI* getCharacteristics)
  (HANDLE device, gatt::BTH_LE_GATT_SERVICE* service, USHORT count,
   gatt::BTH_LE_GATT_CHARACTERISTIC* characteristics, USHORT* actual, ULONG flags) = nullptr;
  HRESULT(ORLIVO_WINAPI* getDescriptors)
  (HANDLE device, gatt::BTH_LE_GATT_CHARACTERISTIC* characteristic, USHORT count,
   gatt::BTH_LE_GATT_DESCRIPTOR* descriptors, USHORT* actual, ULONG flags) = nullptr;
  HRESULT(ORLIVO_WINAPI* setCharacteristicValue)
  (HANDLE device, gatt::BTH_LE_GATT_CHARACTERISTIC* characteristic,
   gatt::BTH_LE_GATT_CHARACTERISTIC_VALUE* value,
   gatt::BTH_LE_GATT_RELIABLE_WRITE_CONTEXT reliableWriteContext, ULONG flags) = nullptr;
  HRESULT(ORLIVO_WINAPI* setDescriptorValue)
  (HANDLE device, gatt::BTH_LE_GATT_DESCRIPTOR* descriptor,
   gatt::BTH_LE_GATT_DESCRIPTOR_VALUE* value, ULONG flags) = nullptr;
  HRESULT(ORLIVO_WINAPI* registerEvent)
  (HANDLE service, gatt::BTH_LE_GATT_EVENT_TYPE type, void* parameterIn,
   gatt::PFNBLUETOOTH_GATT_EVENT_CALLBACK callback, void* context,
   gatt::BLUETOOTH_GATT_EVENT_HANDLE* eventHandle, ULONG flags) = nullptr;
  HRESULT(ORLIVO_WINAPI* unregisterEvent)
  (gatt::BLUETOOTH_GATT_EVENT_HANDLE eventHandle, ULONG flags) = nullptr;

  HDEVINFO(ORLIVO_WINAPI* getClassDevs)
  (const GUID* interfaceClass, PCWSTR enumerator, HWND parent, DWORD flags) = nullptr;
  BOOL(ORLIVO_WINAPI* enumDeviceInterfaces)
  (HDEVINFO set, SP_DEVINFO_DATA* device, const GUID* interfaceClass, DWORD index,
   SP_DEVICE_INTERFACE_DATA* data) = nullptr;
  BOOL(ORLIVO_WINAPI* getDeviceInterfaceDetail)
  (HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data, SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail,
   DWORD detailSize, DWORD* requiredSize, SP_DEVINFO_DATA* device) = nullptr;
  BOOL(ORLIVO_WINAPI* getDeviceRegistryProperty)
  (HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property, DWORD* valueType, BYTE* buffer,
   DWORD bufferSize, DWORD* requiredSize) = nullptr;
  BOOL(ORLIVO_WINAPI* destroyDeviceInfoList)(HDEVINFO set) = nullptr;

  HANDLE(ORLIVO_WINAPI* createFile)
  (PCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
   DWORD attributes, HANDLE templateFile) = nullptr;
  BOOL(ORLIVO_WINAPI* closeHandle)(HANDLE handle) = nullptr;
  DWORD(ORLIVO_WINAPI* getLastError)() = nullptr;

  // Fills every entry from `lookup`; entries it does not find stay null.
  static GattApi resolve(const Lookup& lookup);
  // The system's functions. Empty where the system has none: elsewhere than on Windows, and
  // under Wine, whose GATT functions are stubs that end the process when called.
  static GattApi loadSystem();
  static bool runningUnderWine();

  // The names of the entries that are null.
  std::vector<std::string> missing() const;
  // Every entry is there and the GATT calls answer: an invalid handle must be refused as such,
  // never with "not implemented", which is what a placeholder of the API says.
  bool usable() const;
};

}  // namespace orlivo
