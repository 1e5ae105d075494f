#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/channel_messenger.h"
#include "app/platform/channel_value.h"
#include "app/platform/thread_post.h"
#include "plugins/bluetoothle/device_requests.h"
#include "plugins/bluetoothle/windows/gatt_api.h"
#include "plugins/bluetoothle/windows/paired_devices.h"

namespace orlivo {

// The plug-in side of the channel protocol on the Windows GATT API, reached only through a
// GattApi table. Windows cannot scan: the device list shows the paired devices that offer the
// DSP service. The system connects on its own when a handle is used, so "connect" opens the
// device, "setNotifiable" opens the service, writes the client configuration descriptor and
// registers for value changes. Value changes arrive on a system thread and reach the event sink
// on the application thread through the ThreadPost; every other event is posted there too, so
// none is sent from inside the request that caused it.
class WindowsBleBackend : public DeviceRequests {
 public:
  static constexpr const char* kServiceUuid = "0000ae00-0000-1000-8000-00805f9b34fb";

  // With a table that is not usable the backend says so and refuses every request.
  WindowsBleBackend(GattApi api, ThreadPost& post, EventSink sendEvent);
  ~WindowsBleBackend() override;
  WindowsBleBackend(const WindowsBleBackend&) = delete;
  WindowsBleBackend& operator=(const WindowsBleBackend&) = delete;

  bool isAvailable() const override;
  bool isSupported() const override { return _supported; }
  // The system's API has no scan: only what was paired in Windows' settings is listed.
  bool listsPairedDevicesOnly() const override { return true; }
  // Every request fails with the reason while the system's API is not usable.
  MethodResult handle(const std::string& method, const ChannelValue& arguments) override;

  // True while the backend holds handles of the device.
  bool hasLink(const std::string& deviceId) const;

 private:
  struct Link {
    PairedDevice device;
    HANDLE deviceHandle = INVALID_HANDLE_VALUE;
    HANDLE serviceHandle = INVALID_HANDLE_VALUE;
    std::vector<gatt::BTH_LE_GATT_SERVICE> services;
    std::vector<gatt::BTH_LE_GATT_CHARACTERISTIC> characteristics;
    std::optional<gatt::BTH_LE_GATT_CHARACTERISTIC> notify;
    gatt::BLUETOOTH_GATT_EVENT_HANDLE eventHandle = nullptr;
    void* relayToken = nullptr;
  };

  MethodResult startScan() override;
  // The list of paired devices is read at once: there is no scan to stop.
  MethodResult stopScan() override { return MethodResult::success(); }
  MethodResult connectTo(const std::string& deviceId) override;
  MethodResult disconnectFrom(const std::string& deviceId) override;
  MethodResult discoverServices(const std::string& deviceId) override;
  MethodResult setNotifiable(const std::string& deviceId, const ChannelValue& arguments) override;
  MethodResult writeValue(const std::string& deviceId, const ChannelValue& arguments) override;

  HRESULT fetchServices(Link& link);
  // Opens the service's handle and reads its characteristics.
  MethodResult openService(const std::string& deviceId, Link& link, const std::string& uuid);
  // Writes the client configuration descriptor of the notify characteristic, then registers.
  MethodResult subscribe(const std::string& deviceId, Link& link);
  // A failed call: a device that is gone ends its link (the application hears "disconnected"
  // and may connect again); the answer names the call and its HRESULT either way.
  MethodResult failed(const std::string& deviceId, const char* call, HRESULT code);

  void onValueChanged(void* token, USHORT attributeHandle, const Bytes& value);
  void releaseService(Link& link);
  void closeLink(Link& link);
  void dropLink(const std::string& deviceId);
  Link* findLink(const std::string& deviceId);
  void emitLater(ChannelMap event);

  GattApi _api;
  bool _supported;
  ThreadPost& _post;
  EventSink _sendEvent;
  // Posted work holds a weak copy: work that runs after the backend is gone does nothing.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  std::map<std::string, PairedDevice> _seen;
  std::map<std::string, Link> _links;
};

}  // namespace orlivo
