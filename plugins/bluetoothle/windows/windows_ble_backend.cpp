/*
 * Runs Bluetooth LE links over the Windows GATT calls. A scan fills _seen with paired devices,
 * connectTo() opens one of them as a Link in _links, setNotifiable() opens its service and
 * subscribes to value changes, and writeValue() writes through that service handle. Failures of
 * GATT calls go through failed(), which drops the link when the device is gone, so a Link must not
 * be used after it. Most events leave as tasks posted by emitLater(); value changes come in
 * through NotificationRelay, and both kinds of task check _alive before they touch the backend.
 */
#include "plugins/bluetoothle/windows/windows_ble_backend.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "plugins/bluetoothle/plugin_events.h"
#include "plugins/bluetoothle/unsupported_radio.h"
#include "plugins/bluetoothle/windows/gatt_text.h"
#include "plugins/bluetoothle/windows/notification_relay.h"

namespace orlivo {

namespace {

constexpr USHORT kClientConfigurationUuid = 0x2902;

// The system's lists come in two calls: the first asks for the count (and is answered with
// ERROR_MORE_DATA), the second fills a buffer of that size.
template <class T, class Call>
HRESULT fetchList(std::vector<T>& out, Call call) {
  USHORT count = 0;
  // Codes below zero are failures, but ERROR_MORE_DATA is the normal answer here and comes with
  // the count.
  HRESULT code = call(USHORT{0}, static_cast<T*>(nullptr), &count);
  if (code < 0 && code != win32::kMoreData) {
    return code;
  }
  out.assign(count, T{});
  // An empty list is a success and needs no second call.
  if (count == 0) {
    return S_OK;
  }
  USHORT actual = 0;
  code = call(count, out.data(), &actual);
  if (code < 0) {
    return code;
  }
  // The list may shrink between the calls: 5 counted and 4 filled leave 4. min() keeps a larger
  // answer from adding blank entries.
  out.resize(std::min(actual, count));
  return S_OK;
}

// The codes of a device that is out of range or switched off: its link is over.
bool deviceGone(HRESULT code) {
  // fromWin32 turns 1167, which is 0x48F, into 0x8007048F, so the codes can be compared as
  // HRESULTs. Codes not named here leave the link standing.
  return code == win32::fromWin32(win32::kErrorDeviceNotConnected) ||
         code == win32::fromWin32(win32::kErrorDeviceDoesNotExist) ||
         code == win32::fromWin32(win32::kErrorSemaphoreTimeout);
}

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null; both count as no handle here.
bool validHandle(HANDLE handle) { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }

}  // namespace

// usable() is asked once; handle() and isAvailable() go by the stored answer.
WindowsBleBackend::WindowsBleBackend(GattApi api, ThreadPost& post, EventSink sendEvent)
    : _api(api), _supported(api.usable()), _post(post), _sendEvent(std::move(sendEvent)) {}

WindowsBleBackend::~WindowsBleBackend() {
  // dropLink() would not do here: it erases from _links while the loop walks it, and posts an
  // event nobody is left to send.
  for (auto& [id, link] : _links) {
    closeLink(link);
  }
}

bool WindowsBleBackend::isAvailable() const {
  // Support is settled at construction, while the radio is looked up on each call because it can
  // come and go.
  return _supported && PairedDevices::radioPresent(_api);
}

bool WindowsBleBackend::hasLink(const std::string& deviceId) const {
  return _links.find(deviceId) != _links.end();
}

WindowsBleBackend::Link* WindowsBleBackend::findLink(const std::string& deviceId) {
  auto it = _links.find(deviceId);
  return it == _links.end() ? nullptr : &it->second;
}

void WindowsBleBackend::emitLater(ChannelMap event) {
  std::weak_ptr<int> alive = _alive;
  _post.post([this, alive, event = std::move(event)]() mutable {
    // The backend may be gone when the task runs, so _alive is tested before _sendEvent is read
    // through this.
    if (alive.lock() && _sendEvent) {
      _sendEvent(ChannelValue(std::move(event)));
    }
  });
}

MethodResult WindowsBleBackend::handle(const std::string& method, const ChannelValue& arguments) {
  if (!_supported) {
    return MethodResult::failure(UnsupportedRadio::kReason);
  }
  return DeviceRequests::handle(method, arguments);
}

MethodResult WindowsBleBackend::startScan() {
  if (!PairedDevices::radioPresent(_api)) {
    return MethodResult::failure("Bluetooth is not available");
  }
  // A scan replaces the result of the one before: connectTo() then accepts just the devices listed
  // now. Open links are not touched.
  _seen.clear();
  for (PairedDevice& device :
       PairedDevices::offering(_api, *GattText::guidFromText(kServiceUuid))) {
    emitLater(PluginEvents::pairedDevice(device.name, device.id));
    // Copied first, because the device that holds the id is moved away in the next call.
    std::string id = device.id;
    _seen.insert_or_assign(std::move(id), std::move(device));
  }
  return MethodResult::success();
}

MethodResult WindowsBleBackend::connectTo(const std::string& deviceId) {
  if (hasLink(deviceId)) {
    return MethodResult::success();  // already connected
  }
  auto seen = _seen.find(deviceId);
  if (seen == _seen.end()) {
    return MethodResult::failure("device not seen in a scan: " + deviceId);
  }
  HANDLE device =
      _api.createFile(seen->second.devicePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (!validHandle(device)) {
    // A failed attempt ends like a lost link, so the application can try again.
    emitLater(PluginEvents::connectionState(deviceId, false));
    return MethodResult::failure("CreateFileW failed: " +
                                 GattText::hresult(win32::fromWin32(_api.getLastError())));
  }
  // The entry is made once the handle is good, so a failed attempt leaves no link behind. It takes
  // a copy of the device, since the next scan clears _seen.
  Link& link = _links[deviceId];
  link.device = seen->second;
  link.deviceHandle = device;
  emitLater(PluginEvents::connectionState(deviceId, true));
  return MethodResult::success();
}

MethodResult WindowsBleBackend::disconnectFrom(const std::string& deviceId) {
  if (!hasLink(deviceId)) {
    return MethodResult::failure("not connected: " + deviceId);
  }
  // This also posts the disconnected event.
  dropLink(deviceId);
  return MethodResult::success();
}

HRESULT WindowsBleBackend::fetchServices(Link& link) {
  return fetchList(link.services,
                   [&](USHORT count, gatt::BTH_LE_GATT_SERVICE* buffer, USHORT* actual) {
                     return _api.getServices(link.deviceHandle, count, buffer, actual,
                                             gatt::BLUETOOTH_GATT_FLAG_NONE);
                   });
}

MethodResult WindowsBleBackend::discoverServices(const std::string& deviceId) {
  Link* link = findLink(deviceId);
  if (link == nullptr) {
    return MethodResult::failure("not connected: " + deviceId);
  }
  // The list stays on the link, where openService() uses it without asking the device again.
  if (HRESULT code = fetchServices(*link); code < 0) {
    return failed(deviceId, "BluetoothGATTGetServices", code);
  }
  std::vector<std::string> uuids;
  for (const gatt::BTH_LE_GATT_SERVICE& service : link->services) {
    uuids.push_back(GattText::uuid(service.ServiceUuid));
  }
  emitLater(PluginEvents::servicesDiscovered(deviceId, uuids));
  return MethodResult::success();
}

MethodResult WindowsBleBackend::setNotifiable(const std::string& deviceId,
                                              const ChannelValue& arguments) {
  Link* link = findLink(deviceId);
  if (link == nullptr) {
    return MethodResult::failure("not connected: " + deviceId);
  }
  const std::string characteristic = textArgument(arguments, "characteristic");
  // A link has one open service and one subscription at a time. The earlier ones are given up
  // first, and stay so even if the new request fails.
  releaseService(*link);
  MethodResult result = openService(deviceId, *link, textArgument(arguments, "service"));
  // After a failure, link may point to an entry that failed() has erased, so it is read again only
  // on success.
  if (result.ok) {
    auto notify = std::find_if(link->characteristics.begin(), link->characteristics.end(),
                               [&](const gatt::BTH_LE_GATT_CHARACTERISTIC& c) {
                                 // Compared as text, so the request has to spell the UUID in full
                                 // and in lower case, as GattText::uuid() writes it.
                                 return GattText::uuid(c.CharacteristicUuid) == characteristic;
                               });
    if (notify == link->characteristics.end() || !(notify->IsIndicatable || notify->IsNotifiable)) {
      result =
          MethodResult::failure("the service has no characteristic to indicate " + characteristic);
    } else {
      // Set before subscribe(), which reads it, and kept for onValueChanged() to match handles
      // against.
      link->notify = *notify;
      result = subscribe(deviceId, *link);
    }
  }
  // A link that failed on the way may be gone; the answer goes out either way.
  emitLater(PluginEvents::notifiable(characteristic, result.ok));
  return result;
}

MethodResult WindowsBleBackend::openService(const std::string& deviceId, Link& link,
                                            const std::string& uuid) {
  // Fetched here when the link has no list yet, so discoverServices() need not come first.
  if (link.services.empty()) {
    if (HRESULT code = fetchServices(link); code < 0) {
      return failed(deviceId, "BluetoothGATTGetServices", code);
    }
  }
  auto service = std::find_if(
      link.services.begin(), link.services.end(),
      [&](const gatt::BTH_LE_GATT_SERVICE& s) { return GattText::uuid(s.ServiceUuid) == uuid; });
  // Only the DSP service's interface was found with the device.
  if (service == link.services.end() || uuid != kServiceUuid) {
    return MethodResult::failure("service not offered by the device: " + uuid);
  }
  link.serviceHandle =
      _api.createFile(link.device.servicePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (!validHandle(link.serviceHandle)) {
    // As an HRESULT the Win32 error is one that deviceGone() can recognise, so a device out of
    // range ends the link here too.
    return failed(deviceId, "CreateFileW", win32::fromWin32(_api.getLastError()));
  }
  // The call takes a pointer to non-const, so it gets a copy and the list on the link stays as it
  // is.
  gatt::BTH_LE_GATT_SERVICE chosen = *service;
  HRESULT code =
      fetchList(link.characteristics,
                [&](USHORT count, gatt::BTH_LE_GATT_CHARACTERISTIC* buffer, USHORT* actual) {
                  return _api.getCharacteristics(link.serviceHandle, &chosen, count, buffer, actual,
                                                 gatt::BLUETOOTH_GATT_FLAG_NONE);
                });
  if (code < 0) {
    return failed(deviceId, "BluetoothGATTGetCharacteristics", code);
  }
  return MethodResult::success();
}

MethodResult WindowsBleBackend::subscribe(const std::string& deviceId, Link& link) {
  gatt::BTH_LE_GATT_CHARACTERISTIC notify = *link.notify;
  std::vector<gatt::BTH_LE_GATT_DESCRIPTOR> descriptors;
  HRESULT code = fetchList(descriptors,
                           [&](USHORT count, gatt::BTH_LE_GATT_DESCRIPTOR* buffer, USHORT* actual) {
                             return _api.getDescriptors(link.serviceHandle, &notify, count, buffer,
                                                        actual, gatt::BLUETOOTH_GATT_FLAG_NONE);
                           });
  if (code < 0) {
    return failed(deviceId, "BluetoothGATTGetDescriptors", code);
  }
  auto config = std::find_if(descriptors.begin(), descriptors.end(),
                             [](const gatt::BTH_LE_GATT_DESCRIPTOR& d) {
                               return d.DescriptorType == gatt::ClientCharacteristicConfiguration;
                             });
  if (config == descriptors.end()) {
    return MethodResult::failure("the characteristic has no client configuration descriptor");
  }
  // Zeroed first, so the fields not set below, DataSize among them, go out as 0.
  gatt::BTH_LE_GATT_DESCRIPTOR_VALUE value{};
  value.DescriptorType = gatt::ClientCharacteristicConfiguration;
  value.DescriptorUuid.IsShortUuid = TRUE;
  value.DescriptorUuid.Value.ShortUuid = kClientConfigurationUuid;
  // Indications where the characteristic has them (the processor's), else notifications.
  value.ClientCharacteristicConfiguration.IsSubscribeToIndication = notify.IsIndicatable;
  // One of the two is set, not both: a characteristic that can do either gets indications.
  value.ClientCharacteristicConfiguration.IsSubscribeToNotification = !notify.IsIndicatable;
  // This tells the device to send values; registerEvent() below tells the system to pass them on.
  // Values arrive only with both in place.
  code =
      _api.setDescriptorValue(link.serviceHandle, &*config, &value, gatt::BLUETOOTH_GATT_FLAG_NONE);
  if (code < 0) {
    return failed(deviceId, "BluetoothGATTSetDescriptorValue", code);
  }
  std::weak_ptr<int> alive = _alive;
  // Opened before the event is registered, because the callback may come while registerEvent() is
  // still running and must find its token.
  void* token =
      NotificationRelay::open(_post, [this, alive](void* from, USHORT handle, const Bytes& bytes) {
        if (alive.lock()) {
          onValueChanged(from, handle, bytes);
        }
      });
  gatt::BLUETOOTH_GATT_VALUE_CHANGED_EVENT_REGISTRATION registration{};
  // The structure has room for one characteristic, so one needs no larger buffer.
  registration.NumCharacteristics = 1;
  registration.Characteristics[0] = notify;
  code = _api.registerEvent(link.serviceHandle, gatt::CharacteristicValueChangedEvent,
                            &registration, &NotificationRelay::onEvent, token, &link.eventHandle,
                            gatt::BLUETOOTH_GATT_FLAG_NONE);
  if (code < 0) {
    // Cleaned up before failed(), which may drop the link: releaseService() must then find no
    // event to unregister, and afterwards link may no longer exist.
    NotificationRelay::close(token);
    link.eventHandle = nullptr;
    return failed(deviceId, "BluetoothGATTRegisterEvent", code);
  }
  // releaseService() closes the relay by this token, and onValueChanged() finds the link by it.
  link.relayToken = token;
  return MethodResult::success();
}

MethodResult WindowsBleBackend::writeValue(const std::string& deviceId,
                                           const ChannelValue& arguments) {
  Link* link = findLink(deviceId);
  // Writing needs an earlier setNotifiable(), which opens the service and lists its
  // characteristics.
  if (link == nullptr || !validHandle(link->serviceHandle)) {
    return MethodResult::failure("no open service on " + deviceId);
  }
  const ChannelValue* value = arguments.find("value");
  if (value == nullptr || !value->isBytes()) {
    return MethodResult::failure("value must be a byte array");
  }
  const std::string uuid = textArgument(arguments, "characteristic");
  auto target = std::find_if(link->characteristics.begin(), link->characteristics.end(),
                             [&](const gatt::BTH_LE_GATT_CHARACTERISTIC& c) {
                               return GattText::uuid(c.CharacteristicUuid) == uuid;
                             });
  if (target == link->characteristics.end()) {
    return MethodResult::failure("unknown characteristic " + uuid);
  }
  if (!target->IsWritableWithoutResponse && !target->IsWritable) {
    return MethodResult::failure("the characteristic cannot be written " + uuid);
  }
  // Without response where the characteristic allows it, as the link expects; with response
  // otherwise, which the system confirms before the call returns.
  const ULONG flags = target->IsWritableWithoutResponse
                          ? gatt::BLUETOOTH_GATT_FLAG_WRITE_WITHOUT_RESPONSE
                          : gatt::BLUETOOTH_GATT_FLAG_NONE;
  const Bytes& bytes = value->asBytes();
  constexpr std::size_t kHeader = offsetof(gatt::BTH_LE_GATT_CHARACTERISTIC_VALUE, Data);
  // Rounded up to whole ULONGs, plus one: 5 bytes take (4 + 5 + 3) / 4 + 1 = 4 of them. The extra
  // one matters for an empty value, where 2 ULONGs make the 8 bytes of the whole structure.
  std::vector<ULONG> storage((kHeader + bytes.size() + sizeof(ULONG) - 1) / sizeof(ULONG) + 1);
  auto* written = reinterpret_cast<gatt::BTH_LE_GATT_CHARACTERISTIC_VALUE*>(storage.data());
  written->DataSize = static_cast<ULONG>(bytes.size());
  // The data pointer of an empty value may be null, which memcpy does not accept even for 0 bytes.
  if (!bytes.empty()) {
    std::memcpy(written->Data, bytes.data(), bytes.size());
  }
  // A copy again, as the call takes a pointer to non-const.
  gatt::BTH_LE_GATT_CHARACTERISTIC characteristic = *target;
  HRESULT code =
      _api.setCharacteristicValue(link->serviceHandle, &characteristic, written, 0, flags);
  if (code < 0) {
    return failed(deviceId, "BluetoothGATTSetCharacteristicValue", code);
  }
  return MethodResult::success();
}

// Makes the answer for a failed system call and, if the code says the device is gone, drops the
// link. Link references and pointers for this device are then dangling, so callers return its
// result at once or test it before they touch the link.
MethodResult WindowsBleBackend::failed(const std::string& deviceId, const char* call,
                                       HRESULT code) {
  if (deviceGone(code) && hasLink(deviceId)) {
    dropLink(deviceId);
  }
  return MethodResult::failure(std::string(call) + " failed: " + GattText::hresult(code));
}

void WindowsBleBackend::onValueChanged(void* token, USHORT attributeHandle, const Bytes& value) {
  // This runs some time after the callback, when the link may have been dropped or subscribed
  // anew, so it is looked up by token and not kept by the receiver.
  for (const auto& [id, link] : _links) {
    if (link.relayToken != token || token == nullptr || !link.notify) {
      continue;
    }
    // The handle may be that of the value or of the characteristic itself; a value with another
    // handle is dropped.
    if (attributeHandle == link.notify->CharacteristicValueHandle ||
        attributeHandle == link.notify->AttributeHandle) {
      _sendEvent(PluginEvents::characteristicValue(
          id, GattText::uuid(link.notify->CharacteristicUuid), value));
    }
    // A token belongs to one link, so the search is over. Leaving here also matters because
    // _sendEvent() may have led to a change of _links, which the loop could not go on over.
    return;
  }
  // No link holds the token any more: posted before its link was given up, dropped.
}

// Gives up the relay token, the event and the service handle, in that order, and leaves the device
// handle open so that another service can be opened. Steps with nothing to release are skipped, so
// it may run on a link without a service.
void WindowsBleBackend::releaseService(Link& link) {
  if (link.relayToken != nullptr) {
    // Closed first: from here on, a callback already underway finds no receiver.
    NotificationRelay::close(link.relayToken);
    link.relayToken = nullptr;
  }
  if (link.eventHandle != nullptr) {
    // A device that is gone may refuse; the registration is over for this side either way.
    _api.unregisterEvent(link.eventHandle, gatt::BLUETOOTH_GATT_FLAG_NONE);
    link.eventHandle = nullptr;
  }
  // Closed after the event is unregistered, because the event was registered through this handle.
  if (validHandle(link.serviceHandle)) {
    _api.closeHandle(link.serviceHandle);
  }
  // Reset so that a second call does not close the handle again and writeValue() sees that no
  // service is open.
  link.serviceHandle = INVALID_HANDLE_VALUE;
  link.characteristics.clear();
  link.notify.reset();
}

void WindowsBleBackend::closeLink(Link& link) {
  // The service goes first, while the device handle is still open.
  releaseService(link);
  if (validHandle(link.deviceHandle)) {
    _api.closeHandle(link.deviceHandle);
  }
  link.deviceHandle = INVALID_HANDLE_VALUE;
}

// Ends a link, whether on request or because the device is gone. The disconnected event is posted
// once per link, since a second call finds no entry and returns.
void WindowsBleBackend::dropLink(const std::string& deviceId) {
  auto it = _links.find(deviceId);
  if (it == _links.end()) {
    return;
  }
  // Erasing destroys the Link that holds the handles and the token, so they are released before
  // it.
  closeLink(it->second);
  _links.erase(it);
  emitLater(PluginEvents::connectionState(deviceId, false));
}

}  // namespace orlivo
