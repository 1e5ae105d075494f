// The radio of a test build of the Bluetooth LE plug-in: the Windows backend over the stand-in of
// the Windows GATT API instead of the system's, so that the real application shows its device
// list, connects and tunes under Wine, which has no Bluetooth. The stand-in's DLL lies beside the
// plug-in; ORLIVO_STAND_IN_AMPLIFIERS (default 1) and ORLIVO_STAND_IN_OTHERS (default 0) say how
// many paired amplifiers and other paired devices it plays.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "plugins/bluetoothle/radio_backend.h"
#include "plugins/bluetoothle/windows/windows_ble_backend.h"
#include "simulator/processor_settings.h"
#include "tests/bluetoothle/gatt_stand_in/gatt_stand_in.h"

namespace orlivo {
namespace {

using LookupFunction = GattApi::AnyFunction (*)(const char* name);

LookupFunction standInLookup() {
#ifdef _WIN32
  HMODULE module = LoadLibraryW(L"orlivo_gatt_stand_in.dll");
  if (module == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<LookupFunction>(
      reinterpret_cast<GattApi::AnyFunction>(GetProcAddress(module, "StandInLookup")));
#else
  return &StandInLookup;
#endif
}

int countFromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    return fallback;
  }
  char* end = nullptr;
  const long count = std::strtol(value, &end, 10);
  return *end == '\0' && count >= 0 && count <= 8 ? static_cast<int>(count) : fallback;
}

// The Windows backend over the stand-in, with a thread that plays the system's callback thread:
// it hands the amplifiers' indications to the registered callbacks as the system would.
class StandInRadio : public RadioBackend {
 public:
  StandInRadio(LookupFunction lookup, ThreadPost& post, const EventSink& sendEvent)
      : _backend(table(lookup), post, sendEvent),
        _deliver(reinterpret_cast<standin::Deliver>(lookup("StandInDeliver"))),
        _systemThread([this] { deliverUntilStopped(); }) {}

  ~StandInRadio() override {
    _stopping = true;
    _systemThread.join();
  }
  StandInRadio(const StandInRadio&) = delete;
  StandInRadio& operator=(const StandInRadio&) = delete;

  bool isAvailable() const override { return _backend.isAvailable(); }
  bool isSupported() const override { return _backend.isSupported(); }
  bool listsPairedDevicesOnly() const override { return _backend.listsPairedDevicesOnly(); }
  MethodResult handle(const std::string& method, const ChannelValue& arguments) override {
    return _backend.handle(method, arguments);
  }

 private:
  static GattApi table(LookupFunction lookup) {
    auto reset = reinterpret_cast<standin::Reset>(lookup("StandInReset"));
    reset(countFromEnvironment("ORLIVO_STAND_IN_AMPLIFIERS", 1),
          countFromEnvironment("ORLIVO_STAND_IN_OTHERS", 0), ProcessorSettings{}.protocolVersion);
    return GattApi::resolve([lookup](const char* /*module*/, const char* name) {
      return lookup(("StandIn" + std::string(name)).c_str());
    });
  }

  void deliverUntilStopped() {
    while (!_stopping) {
      if (_deliver(-1) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }

  WindowsBleBackend _backend;
  standin::Deliver _deliver;
  std::atomic<bool> _stopping{false};
  std::thread _systemThread;
};

}  // namespace

std::unique_ptr<RadioBackend> makeRadioBackend(const RadioBackend::EventSink& sendEvent,
                                               ThreadPost& post) {
  const LookupFunction lookup = standInLookup();
  if (lookup == nullptr) {
    // Without the stand-in the build is what it would be on a system without the API.
    return std::make_unique<WindowsBleBackend>(GattApi{}, post, sendEvent);
  }
  return std::make_unique<StandInRadio>(lookup, post, sendEvent);
}

}  // namespace orlivo
