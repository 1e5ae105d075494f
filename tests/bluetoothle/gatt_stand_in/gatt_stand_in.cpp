/*
 * Imitates in memory the Windows GATT, device setup and file-handle functions a Bluetooth LE
 * backend calls. One World, guarded by one mutex, holds devices, open handles, device sets,
 * registrations and set failures. A caller lists interface paths, opens one for a handle, writes
 * the configuration descriptor to subscribe, registers a callback on a service handle, then writes
 * bytes that go to the device's VirtualProcessor. Its output is cut into indications and queued
 * per device until deliver calls back with them. StandInLookup hands out functions by name; reset
 * must run first, since the world starts without devices.
 */
#include "tests/bluetoothle/gatt_stand_in/gatt_stand_in.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugins/bluetoothle/windows/gatt_text.h"
#include "simulator/virtual_processor.h"

namespace orlivo {
namespace {

using namespace gatt;  // NOLINT(google-build-using-namespace): the documented names read best

using Wide = std::basic_string<WCHAR>;

// The attribute handles tie the lists together: a characteristic's value sits one above its own
// handle (0x11 gives 0x12, 0x13 gives 0x14), and the configuration descriptor follows at 0x15.
// Later calls recognise a characteristic or descriptor by these numbers alone.
constexpr USHORT kServiceHandle = 0x10;
constexpr USHORT kWriteHandle = 0x11;
constexpr USHORT kNotifyHandle = 0x13;
constexpr USHORT kConfigHandle = 0x15;
constexpr std::size_t kIndicationBytes = 20;
constexpr DWORD kErrorNotFound = 1168;
constexpr DWORD kErrorInvalidUserBuffer = 1784;

// Turns each byte into one WCHAR, which is right only for ASCII such as the interface paths;
// device names go through utf16 instead.
Wide widen(const std::string& text) { return Wide(text.begin(), text.end()); }

// UTF-8 of the names to the system's UTF-16 (the names are in the Basic Multilingual Plane).
Wide utf16(const std::string& utf8) {
  Wide out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = c;
    std::size_t n = 1;
    // The lead byte gives the sequence length. For E5 8A 9F this yields 0x5000 | 0x280 | 0x1F =
    // 0x529F, one WCHAR from three bytes. Continuation bytes are read unchecked, so the text must
    // hold complete sequences, as the names set in reset do.
    if (c >= 0xE0) {
      cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      n = 3;
    } else if (c >= 0xC0) {
      cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      n = 2;
    }
    out += static_cast<WCHAR>(cp);
    i += n;
  }
  return out;
}

BTH_LE_UUID shortUuid(USHORT value) {
  BTH_LE_UUID u{};
  u.IsShortUuid = TRUE;
  u.Value.ShortUuid = value;
  return u;
}

// One paired device. Its index in World::devices is the number that handles, sets and
// registrations store and that the controls take.
struct Device {
  std::string address;  // twelve hex digits
  std::string name;
  bool amplifier = false;
  bool present = true;
  bool writableWithoutResponse = true;
  // Set by a write to the configuration descriptor and cleared when the device goes away. It
  // belongs to the device, not to the handle used for the write.
  bool subscribed = false;
  std::unique_ptr<VirtualProcessor> processor;
  std::deque<Bytes> indications;
};

// What a handle was opened on. `service` is true when the service interface path was used, which
// registerEvent insists on; the GATT calls that go through deviceOf accept either kind.
struct Opened {
  int device;
  bool service;
};

// Keeps the device index rather than the service handle, so a registration stays active after that
// handle is closed.
struct Registration {
  int device;
  PFNBLUETOOTH_GATT_EVENT_CALLBACK callback;
  void* context;
};

struct World {
  // Recursive because writes and setPresent call into a processor with the lock held, and output
  // it sends from inside that call reaches queueIndications, which locks again on the same thread.
  std::recursive_mutex mutex;
  bool radio = true;
  std::vector<std::unique_ptr<Device>> devices;
  std::map<HANDLE, Opened> handles;
  // Each entry pairs an interface path with its device index, or -1 for the radio, which is no
  // device.
  std::map<HDEVINFO, std::vector<std::pair<Wide, int>>> sets;
  std::map<HANDLE, Registration> registrations;
  std::vector<Registration> unregistered;
  std::map<std::string, HRESULT> failures;
  // This value means that no write has been accepted since the last reset.
  ULONG lastWriteFlags = 0xFFFFFFFF;
  std::uintptr_t nextHandle = 0x1000;
};

World& world() {
  static World w;
  return w;
}

// Kept per thread, as the system does, so a failure on one thread doesn't disturb another. Calls
// that succeed leave the old value in place, so it means something only right after a failure.
thread_local DWORD lastError = 0;

// Handles are numbers the stand-in hands out, never addresses.
HANDLE newHandle(World& w) {
  // Device handles, device sets and registrations share this counter, so their numbers don't
  // collide. reset leaves it running, so a handle kept from an earlier world isn't found in the
  // new one.
  return reinterpret_cast<HANDLE>(w.nextHandle += 4);  // NOLINT(performance-no-int-to-ptr)
}

// The failure set for the function, if any.
HRESULT failure(const char* function) {
  World& w = world();
  auto it = w.failures.find(function);
  return it == w.failures.end() ? S_OK : it->second;
}

// For the functions that report through GetLastError.
bool failsWithLastError(const char* function) {
  if (HRESULT code = failure(function); code != S_OK) {
    // An HRESULT made from a Win32 error carries that error in its low 16 bits, so 0x80070005 is
    // reported as 5.
    lastError = static_cast<DWORD>(code) & 0xFFFF;
    return true;
  }
  return false;
}

// createFile compares whole paths, so the text must come out the same on each call. The address
// inside it is also what deviceId extracts.
Wide devicePath(const Device& d) {
  return widen("\\\\?\\BTHLE#Dev_" + d.address +
               "#7&1a2b3c4d&0&0#{781aee18-7733-4ce4-add0-91f41c67b592}");
}

Wide servicePath(const Device& d) {
  return widen(
      "\\\\?\\BTHLEDevice#{0000ae00-0000-1000-8000-00805f9b34fb}_Dev_VID&02000a_PID&0001_REV&"
      "0001_" +
      d.address + "#8&2e8fd4b4&0&0010#{6e3bb679-4372-40c8-9eaa-4509df260cd8}");
}

bool sameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// The device behind a handle whose calls reach the air: none for an unknown handle.
Device* deviceOf(HANDLE handle, HRESULT* refusal) {
  World& w = world();
  auto it = w.handles.find(handle);
  if (it == w.handles.end()) {
    *refusal = win32::fromWin32(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Device* d = w.devices[static_cast<std::size_t>(it->second.device)].get();
  if (!d->present) {
    *refusal = win32::fromWin32(win32::kErrorDeviceNotConnected);
    return nullptr;
  }
  return d;
}

// Serves the usual two-step query. With three items, a first call with a null buffer sets `actual`
// to 3 and returns kMoreData; a second with room for 3 gets the copy and S_OK. An empty list is an
// error, not a success with zero items, though `actual` is still set to 0. A buffer that is too
// small receives nothing.
template <class T>
HRESULT answerList(const std::vector<T>& items, USHORT count, T* buffer, USHORT* actual) {
  if (actual == nullptr) {
    return win32::kInvalidArgument;
  }
  *actual = static_cast<USHORT>(items.size());
  if (items.empty()) {
    return win32::fromWin32(kErrorNotFound);
  }
  if (buffer == nullptr || count < items.size()) {
    return win32::kMoreData;
  }
  std::memcpy(buffer, items.data(), items.size() * sizeof(T));
  return S_OK;
}

BTH_LE_GATT_CHARACTERISTIC characteristic(USHORT shortUuid, USHORT handle, const Device& d) {
  BTH_LE_GATT_CHARACTERISTIC c{};
  c.ServiceHandle = kServiceHandle;
  // Qualified because the parameter of the same name hides the function.
  c.CharacteristicUuid = orlivo::shortUuid(shortUuid);
  c.AttributeHandle = handle;
  c.CharacteristicValueHandle = static_cast<USHORT>(handle + 1);
  if (handle == kWriteHandle) {
    c.IsWritable = TRUE;
    c.IsWritableWithoutResponse = d.writableWithoutResponse;
  } else {
    c.IsIndicatable = TRUE;
  }
  return c;
}

// Runs as the processor's output. The subscription is checked when the frame is sent, so
// subscribing later doesn't bring back earlier frames.
void queueIndications(Device& d, const Bytes& frame) {
  std::lock_guard lock(world().mutex);
  if (!d.present || !d.subscribed) {
    return;  // nobody listens: lost, as over the air
  }
  // A 45-byte frame becomes three indications of 20, 20 and 5 bytes, so the receiver has to join
  // them again. An empty frame queues nothing.
  for (std::size_t at = 0; at < frame.size(); at += kIndicationBytes) {
    const std::size_t n = std::min(kIndicationBytes, frame.size() - at);
    d.indications.emplace_back(frame.begin() + static_cast<std::ptrdiff_t>(at),
                               frame.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
}

void callBack(const Registration& r, const Bytes& bytes) {
  // The value structure ends in a byte array of variable length, so it is built in a buffer of
  // ULONGs, which gives it the right alignment. With four-byte ULONGs, 20 bytes of data get 2 + 5
  // + 1 = 8 of them, 32 bytes, enough for the size field and the data.
  std::vector<ULONG> storage(2 + bytes.size() / sizeof(ULONG) + 1);
  auto* value = reinterpret_cast<BTH_LE_GATT_CHARACTERISTIC_VALUE*>(storage.data());
  value->DataSize = static_cast<ULONG>(bytes.size());
  std::memcpy(value->Data, bytes.data(), bytes.size());
  // The event and the value it points to live only until the callback returns, so a callback must
  // copy what it wants to keep.
  BLUETOOTH_GATT_VALUE_CHANGED_EVENT event{};
  event.ChangedAttributeHandle = kNotifyHandle + 1;
  event.CharacteristicValueDataSize =
      offsetof(BTH_LE_GATT_CHARACTERISTIC_VALUE, Data) + bytes.size();
  event.CharacteristicValue = value;
  r.callback(CharacteristicValueChangedEvent, &event, r.context);
}

// ---- The system functions.

HRESULT ORLIVO_WINAPI getServices(HANDLE h, USHORT count, BTH_LE_GATT_SERVICE* buffer,
                                  USHORT* actual, ULONG /*flags*/) {
  std::lock_guard lock(world().mutex);
  if (HRESULT code = failure("BluetoothGATTGetServices"); code != S_OK) {
    return code;
  }
  HRESULT refusal = S_OK;
  Device* d = deviceOf(h, &refusal);
  if (d == nullptr) {
    return refusal;
  }
  // Devices without the DSP service still answer with these two, so a caller finds 2 services
  // there and 3 on an amplifier.
  std::vector<BTH_LE_GATT_SERVICE> services = {{shortUuid(0x1800), 0x01},
                                               {shortUuid(0x1801), 0x05}};
  if (d->amplifier) {
    services.push_back({shortUuid(0xAE00), kServiceHandle});
  }
  return answerList(services, count, buffer, actual);
}

HRESULT ORLIVO_WINAPI getCharacteristics(HANDLE h, BTH_LE_GATT_SERVICE* service, USHORT count,
                                         BTH_LE_GATT_CHARACTERISTIC* buffer, USHORT* actual,
                                         ULONG /*flags*/) {
  std::lock_guard lock(world().mutex);
  if (HRESULT code = failure("BluetoothGATTGetCharacteristics"); code != S_OK) {
    return code;
  }
  HRESULT refusal = S_OK;
  Device* d = deviceOf(h, &refusal);
  if (d == nullptr) {
    return refusal;
  }
  std::vector<BTH_LE_GATT_CHARACTERISTIC> found;
  // Another service, or a device that is no amplifier, leaves the list empty, which answerList
  // turns into a not-found error.
  if (service != nullptr && service->AttributeHandle == kServiceHandle && d->amplifier) {
    found = {characteristic(0xAE01, kWriteHandle, *d), characteristic(0xAE02, kNotifyHandle, *d)};
  }
  return answerList(found, count, buffer, actual);
}

HRESULT ORLIVO_WINAPI getDescriptors(HANDLE h, BTH_LE_GATT_CHARACTERISTIC* c, USHORT count,
                                     BTH_LE_GATT_DESCRIPTOR* buffer, USHORT* actual,
                                     ULONG /*flags*/) {
  std::lock_guard lock(world().mutex);
  if (HRESULT code = failure("BluetoothGATTGetDescriptors"); code != S_OK) {
    return code;
  }
  HRESULT refusal = S_OK;
  if (deviceOf(h, &refusal) == nullptr) {
    return refusal;
  }
  std::vector<BTH_LE_GATT_DESCRIPTOR> found;
  // Only the notify characteristic has a descriptor; asking for those of the write characteristic
  // ends in not found.
  if (c != nullptr && c->AttributeHandle == kNotifyHandle) {
    BTH_LE_GATT_DESCRIPTOR config{};
    config.ServiceHandle = kServiceHandle;
    config.CharacteristicHandle = kNotifyHandle;
    config.DescriptorType = ClientCharacteristicConfiguration;
    config.DescriptorUuid = shortUuid(0x2902);
    config.AttributeHandle = kConfigHandle;
    found.push_back(config);
  }
  return answerList(found, count, buffer, actual);
}

HRESULT ORLIVO_WINAPI setCharacteristicValue(HANDLE h, BTH_LE_GATT_CHARACTERISTIC* c,
                                             BTH_LE_GATT_CHARACTERISTIC_VALUE* value,
                                             BTH_LE_GATT_RELIABLE_WRITE_CONTEXT /*context*/,
                                             ULONG flags) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  if (HRESULT code = failure("BluetoothGATTSetCharacteristicValue"); code != S_OK) {
    return code;
  }
  HRESULT refusal = S_OK;
  Device* d = deviceOf(h, &refusal);
  if (d == nullptr) {
    return refusal;
  }
  const bool withoutResponse = (flags & BLUETOOTH_GATT_FLAG_WRITE_WITHOUT_RESPONSE) != 0;
  if (c == nullptr || value == nullptr || c->AttributeHandle != kWriteHandle ||
      (withoutResponse && !d->writableWithoutResponse)) {
    return win32::kInvalidArgument;
  }
  // Recorded only after the checks, so a refused write leaves the flags of the last accepted one.
  w.lastWriteFlags = flags;
  // The bytes are handed over before the call returns and with the lock held. Whatever the
  // processor sends back is only queued, so no callback runs inside a write.
  d->processor->receive(ByteView(value->Data, value->DataSize));
  return S_OK;
}

HRESULT ORLIVO_WINAPI setDescriptorValue(HANDLE h, BTH_LE_GATT_DESCRIPTOR* descriptor,
                                         BTH_LE_GATT_DESCRIPTOR_VALUE* value, ULONG /*flags*/) {
  std::lock_guard lock(world().mutex);
  if (HRESULT code = failure("BluetoothGATTSetDescriptorValue"); code != S_OK) {
    return code;
  }
  HRESULT refusal = S_OK;
  Device* d = deviceOf(h, &refusal);
  if (d == nullptr) {
    return refusal;
  }
  if (descriptor == nullptr || value == nullptr || descriptor->AttributeHandle != kConfigHandle ||
      value->DescriptorType != ClientCharacteristicConfiguration) {
    return win32::kInvalidArgument;
  }
  // Opens the queue but delivers nothing by itself: an indication reaches a callback only if the
  // device is subscribed when it is sent and has a registration when deliver runs.
  d->subscribed = value->ClientCharacteristicConfiguration.IsSubscribeToIndication != 0;
  return S_OK;
}

HRESULT ORLIVO_WINAPI registerEvent(HANDLE service, BTH_LE_GATT_EVENT_TYPE type, void* parameter,
                                    PFNBLUETOOTH_GATT_EVENT_CALLBACK callback, void* context,
                                    BLUETOOTH_GATT_EVENT_HANDLE* eventHandle, ULONG /*flags*/) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  if (HRESULT code = failure("BluetoothGATTRegisterEvent"); code != S_OK) {
    return code;
  }
  auto opened = w.handles.find(service);
  // No more than a cast here; the fields are read below only after the event type and the null
  // check have passed, so the order of those conditions matters.
  const auto* registration =
      static_cast<const BLUETOOTH_GATT_VALUE_CHANGED_EVENT_REGISTRATION*>(parameter);
  // The documented contract: a service handle, value changes, the characteristic to watch.
  if (opened == w.handles.end() || !opened->second.service ||
      type != CharacteristicValueChangedEvent || registration == nullptr ||
      registration->NumCharacteristics != 1 ||
      registration->Characteristics[0].AttributeHandle != kNotifyHandle || callback == nullptr ||
      eventHandle == nullptr) {
    return win32::kInvalidArgument;
  }
  *eventHandle = newHandle(w);
  w.registrations[*eventHandle] = {opened->second.device, callback, context};
  return S_OK;
}

HRESULT ORLIVO_WINAPI unregisterEvent(BLUETOOTH_GATT_EVENT_HANDLE eventHandle, ULONG /*flags*/) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  auto it = w.registrations.find(eventHandle);
  if (it == w.registrations.end()) {
    return win32::kInvalidArgument;
  }
  // Remembered so that deliverToUnregistered can still call it. The context pointer is kept as
  // well, and must stay usable for as long as a test does that.
  w.unregistered.push_back(it->second);
  w.registrations.erase(it);
  return failure("BluetoothGATTUnregisterEvent");  // gone from the list even when it says no
}

// The interface class picks the list: devices, amplifier services or the radio. Devices out of
// range are listed too, as they remain paired. A class that matches nothing gives a valid empty
// set, which still has to be destroyed.
HDEVINFO ORLIVO_WINAPI getClassDevs(const GUID* interfaceClass, PCWSTR /*enumerator*/,
                                    HWND /*parent*/, DWORD flags) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  if (failsWithLastError("SetupDiGetClassDevsW") || interfaceClass == nullptr ||
      (flags & DIGCF_DEVICEINTERFACE) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::pair<Wide, int>> paths;
  const GUID service = *GattText::guidFromText("0000ae00-0000-1000-8000-00805f9b34fb");
  for (std::size_t i = 0; i < w.devices.size(); ++i) {
    const Device& d = *w.devices[i];
    if (sameGuid(*interfaceClass, GUID_BLUETOOTHLE_DEVICE_INTERFACE)) {
      paths.emplace_back(devicePath(d), static_cast<int>(i));
    } else if (sameGuid(*interfaceClass, service) && d.amplifier) {
      paths.emplace_back(servicePath(d), static_cast<int>(i));
    }
  }
  if (sameGuid(*interfaceClass, GUID_BTHPORT_DEVICE_INTERFACE) && w.radio) {
    paths.emplace_back(
        widen("\\\\?\\USB#VID_0A12&PID_0001#5&1&0&1#{0850302a-b344-4fda-9be9-90576b8d46f0}"), -1);
  }
  HDEVINFO set = newHandle(w);
  w.sets[set] = std::move(paths);
  return set;
}

BOOL ORLIVO_WINAPI enumDeviceInterfaces(HDEVINFO set, SP_DEVINFO_DATA* /*device*/,
                                        const GUID* interfaceClass, DWORD index,
                                        SP_DEVICE_INTERFACE_DATA* data) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  auto it = w.sets.find(set);
  if (failsWithLastError("SetupDiEnumDeviceInterfaces")) {
    return FALSE;
  }
  // The caller must fill in cbSize before the call, as with the system's function.
  if (it == w.sets.end() || data == nullptr || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  // Ends the caller's loop: for a set of two paths, indexes 0 and 1 succeed and 2 gives this
  // error.
  if (index >= it->second.size()) {
    lastError = ERROR_NO_MORE_ITEMS;
    return FALSE;
  }
  data->InterfaceClassGuid = *interfaceClass;
  // Carries the position over to getDeviceInterfaceDetail, which has no index parameter of its
  // own.
  data->Reserved = index;
  return TRUE;
}

BOOL ORLIVO_WINAPI getDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                            SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail,
                                            DWORD detailSize, DWORD* requiredSize,
                                            SP_DEVINFO_DATA* device) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  auto it = w.sets.find(set);
  if (it == w.sets.end() || data == nullptr || data->Reserved >= it->second.size()) {
    lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  const auto& [path, index] = it->second[data->Reserved];
  // The path's offset in the structure plus its characters and the closing zero. It is reported
  // before the buffer is checked, so a call without a buffer fails but still tells the size to
  // allocate.
  const DWORD required = static_cast<DWORD>(
      offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) + (path.size() + 1) * sizeof(WCHAR));
  if (requiredSize != nullptr) {
    *requiredSize = required;
  }
  if (detail == nullptr || detailSize < required) {
    lastError = ERROR_INSUFFICIENT_BUFFER;
    return FALSE;
  }
  // cbSize is the size of the fixed structure, not of the larger buffer allocated for the path.
  if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
    lastError = kErrorInvalidUserBuffer;
    return FALSE;
  }
  // Checked after the size query, so a failure set by a test hits the call that fetches the path,
  // while the query before it still reports the size.
  if (failsWithLastError("SetupDiGetDeviceInterfaceDetailW")) {
    return FALSE;
  }
  std::memcpy(detail->DevicePath, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  if (device != nullptr) {
    // Shifted by one so that 0 can mean no device: device 0 gets 1, and the radio's -1 becomes 0,
    // which getDeviceRegistryProperty refuses.
    device->DevInst = static_cast<DWORD>(index + 1);
  }
  return TRUE;
}

BOOL ORLIVO_WINAPI getDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property,
                                             DWORD* /*valueType*/, BYTE* buffer, DWORD bufferSize,
                                             DWORD* requiredSize) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  if (w.sets.count(set) == 0 || device == nullptr || device->DevInst == 0 ||
      device->DevInst > w.devices.size() || property != SPDRP_FRIENDLYNAME) {
    lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  const Wide name = utf16(w.devices[device->DevInst - 1]->name);
  // Counted in bytes with the closing zero: "Headphones" has 10 characters, so with two-byte
  // WCHARs it needs 22.
  const DWORD required = static_cast<DWORD>((name.size() + 1) * sizeof(WCHAR));
  if (requiredSize != nullptr) {
    *requiredSize = required;
  }
  if (buffer == nullptr || bufferSize < required) {
    lastError = ERROR_INSUFFICIENT_BUFFER;
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), required);
  return TRUE;
}

BOOL ORLIVO_WINAPI destroyDeviceInfoList(HDEVINFO set) {
  std::lock_guard lock(world().mutex);
  return world().sets.erase(set) == 1 ? TRUE : FALSE;
}

// Succeeds for a device that is out of range too; the refusal comes from the GATT calls made on
// the handle. Opening the same path twice gives two handles, and each must be closed.
HANDLE ORLIVO_WINAPI createFile(PCWSTR path, DWORD /*access*/, DWORD /*share*/,
                                LPSECURITY_ATTRIBUTES /*security*/, DWORD /*disposition*/,
                                DWORD /*attributes*/, HANDLE /*templateFile*/) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  if (failsWithLastError("CreateFileW")) {
    return INVALID_HANDLE_VALUE;
  }
  const Wide wanted = path == nullptr ? Wide() : Wide(path);
  for (std::size_t i = 0; i < w.devices.size(); ++i) {
    const Device& d = *w.devices[i];
    // Decides both whether the path matches and which kind of handle results. A device that is no
    // amplifier has no service path to open.
    const bool service = d.amplifier && wanted == servicePath(d);
    if (service || wanted == devicePath(d)) {
      HANDLE h = newHandle(w);
      w.handles[h] = {static_cast<int>(i), service};
      return h;
    }
  }
  lastError = ERROR_FILE_NOT_FOUND;
  return INVALID_HANDLE_VALUE;
}

BOOL ORLIVO_WINAPI closeHandle(HANDLE h) {
  std::lock_guard lock(world().mutex);
  // A second close of the same handle fails, and so does closing a device set or a registration,
  // which live in maps of their own.
  if (world().handles.erase(h) == 0) {
    lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  return TRUE;
}

DWORD ORLIVO_WINAPI getLastError() { return lastError; }

// ---- The controls.

void reset(int amplifiers, int others, int protocolVersion) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  w.radio = true;
  w.devices.clear();
  w.handles.clear();
  w.sets.clear();
  w.registrations.clear();
  w.unregistered.clear();
  w.failures.clear();
  w.lastWriteFlags = 0xFFFFFFFF;
  for (int i = 0; i < amplifiers + others; ++i) {
    auto d = std::make_unique<Device>();
    char address[16];
    // Device 0 becomes c0ffee000001: twelve digits and the closing zero, which fit the 16
    // characters.
    std::snprintf(address, sizeof address, "c0ffee0000%02x", static_cast<unsigned>(i + 1) & 0xFFu);
    d->address = address;
    d->amplifier = i < amplifiers;
    d->name =
        !d->amplifier ? "Headphones" : (i == 0 ? "DSP 功放" : "OV-DSP " + std::to_string(i + 1));
    ProcessorSettings settings;
    settings.protocolVersion = protocolVersion;
    d->processor = std::make_unique<VirtualProcessor>(settings);
    // The device is allocated on its own, so this pointer stays good when its unique_ptr moves
    // into the vector and when the vector grows.
    Device* self = d.get();
    d->processor->setOutput([self](const Bytes& frame) { queueIndications(*self, frame); });
    w.devices.push_back(std::move(d));
  }
}

void setRadio(int present) {
  std::lock_guard lock(world().mutex);
  world().radio = present != 0;
}

void setPresent(int device, int present) {
  std::lock_guard lock(world().mutex);
  // An index that names no device throws std::out_of_range here, as in the other controls that
  // take one.
  Device& d = *world().devices.at(static_cast<std::size_t>(device));
  d.present = present != 0;
  // By now the device counts as absent, so anything the processor sends while handling the loss is
  // dropped by queueIndications. Handles and registrations survive, but after a return the caller
  // must subscribe again before indications flow.
  if (!d.present) {
    d.indications.clear();
    d.subscribed = false;
    d.processor->connectionLost();
  }
}

void fail(const char* function, HRESULT code) {
  std::lock_guard lock(world().mutex);
  if (code == S_OK) {
    world().failures.erase(function);
  } else {
    world().failures[function] = code;
  }
}

void setWritableWithoutResponse(int device, int allowed) {
  std::lock_guard lock(world().mutex);
  world().devices.at(static_cast<std::size_t>(device))->writableWithoutResponse = allowed != 0;
}

// Counts the queues of all devices, registered or not. It can stay above zero after a full
// deliver, which takes only from devices that have a registration.
int pendingNotifications() {
  std::lock_guard lock(world().mutex);
  std::size_t n = 0;
  for (const auto& d : world().devices) {
    n += d->indications.size();
  }
  return static_cast<int>(n);
}

// The next indication and the registration it goes to; false when none waits.
bool takeIndication(Registration* to, Bytes* bytes) {
  World& w = world();
  std::lock_guard lock(w.mutex);
  // The map is ordered by handle and handles grow, so older registrations are looked at first and
  // their device's queue is emptied before the next one's.
  for (const auto& [handle, r] : w.registrations) {
    Device& d = *w.devices[static_cast<std::size_t>(r.device)];
    if (!d.indications.empty()) {
      *to = r;
      *bytes = std::move(d.indications.front());
      d.indications.pop_front();
      return true;
    }
  }
  return false;
}

// With three indications waiting, a `most` of 1 delivers one and leaves two. The registration is a
// copy, so the callback may unregister itself, and indications it causes are picked up by the same
// loop when `most` is negative.
int deliver(int most) {
  int n = 0;
  Registration to{};
  Bytes bytes;
  // Without the lock while calling back, as the system's thread holds nothing of the caller's.
  while ((most < 0 || n < most) && takeIndication(&to, &bytes)) {
    callBack(to, bytes);
    ++n;
  }
  return n;
}

int deliverToUnregistered() {
  std::vector<Registration> late;
  {
    // Copied so that the callbacks run without the lock and may unregister others without
    // disturbing the loop. The list isn't emptied, so each later call reaches the same
    // registrations again until reset.
    std::lock_guard lock(world().mutex);
    late = world().unregistered;
  }
  for (const Registration& r : late) {
    callBack(r, Bytes{0xEE, 0x01});
  }
  return static_cast<int>(late.size());
}

// Registrations aren't included; activeRegistrations counts those. After a caller has closed
// everything this is 0.
int openHandles() {
  std::lock_guard lock(world().mutex);
  return static_cast<int>(world().handles.size() + world().sets.size());
}

int activeRegistrations() {
  std::lock_guard lock(world().mutex);
  return static_cast<int>(world().registrations.size());
}

ULONG lastWriteFlags() {
  std::lock_guard lock(world().mutex);
  return world().lastWriteFlags;
}

// The device keeps ownership, so the pointer is good until the next reset. The lock is released on
// return and doesn't cover what the caller then does with the processor.
VirtualProcessor* processor(int device) {
  std::lock_guard lock(world().mutex);
  return world().devices.at(static_cast<std::size_t>(device))->processor.get();
}

const char* deviceId(int device) {
  // Holds the text the returned pointer refers to: the next call on the same thread replaces it,
  // so copy it before asking for another device.
  static thread_local std::string id;
  std::lock_guard lock(world().mutex);
  id = *GattText::addressOfInterfacePath(GattText::utf8(
      devicePath(*world().devices.at(static_cast<std::size_t>(device))).c_str(), 200));
  return id.c_str();
}

// The pointer must be cast back to the function's exact type before it is called; for the controls
// those types are the aliases in the header. Calling through any other type is undefined.
template <class F>
GattApi::AnyFunction any(F f) {
  return reinterpret_cast<GattApi::AnyFunction>(f);
}

}  // namespace
}  // namespace orlivo

ORLIVO_STAND_IN_EXPORT orlivo::GattApi::AnyFunction StandInLookup(const char* name) {
  using namespace orlivo;  // NOLINT(google-build-using-namespace)
  static const std::map<std::string, GattApi::AnyFunction> kEntries = {
      {"StandInBluetoothGATTGetServices", any(&getServices)},
      {"StandInBluetoothGATTGetCharacteristics", any(&getCharacteristics)},
      {"StandInBluetoothGATTGetDescriptors", any(&getDescriptors)},
      {"StandInBluetoothGATTSetCharacteristicValue", any(&setCharacteristicValue)},
      {"StandInBluetoothGATTSetDescriptorValue", any(&setDescriptorValue)},
      {"StandInBluetoothGATTRegisterEvent", any(&registerEvent)},
      {"StandInBluetoothGATTUnregisterEvent", any(&unregisterEvent)},
      {"StandInSetupDiGetClassDevsW", any(&getClassDevs)},
      {"StandInSetupDiEnumDeviceInterfaces", any(&enumDeviceInterfaces)},
      {"StandInSetupDiGetDeviceInterfaceDetailW", any(&getDeviceInterfaceDetail)},
      {"StandInSetupDiGetDeviceRegistryPropertyW", any(&getDeviceRegistryProperty)},
      {"StandInSetupDiDestroyDeviceInfoList", any(&destroyDeviceInfoList)},
      {"StandInCreateFileW", any(&createFile)},
      {"StandInCloseHandle", any(&closeHandle)},
      {"StandInGetLastError", any(&getLastError)},
      {"StandInReset", any(&reset)},
      {"StandInSetRadio", any(&setRadio)},
      {"StandInSetPresent", any(&setPresent)},
      {"StandInFail", any(&fail)},
      {"StandInSetWritableWithoutResponse", any(&setWritableWithoutResponse)},
      {"StandInPendingNotifications", any(&pendingNotifications)},
      {"StandInDeliver", any(&deliver)},
      {"StandInDeliverToUnregistered", any(&deliverToUnregistered)},
      {"StandInOpenHandles", any(&openHandles)},
      {"StandInActiveRegistrations", any(&activeRegistrations)},
      {"StandInLastWriteFlags", any(&lastWriteFlags)},
      {"StandInProcessor", any(&processor)},
      {"StandInDeviceId", any(&deviceId)},
  };
  // A null name is looked up as an empty one, which no entry has, so it gives null like any
  // unknown name.
  auto it = kEntries.find(name == nullptr ? "" : name);
  return it == kEntries.end() ? nullptr : it->second;
}
