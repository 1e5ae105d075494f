#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/platform/channel_messenger.h"
#include "app/platform/plugin_registrar.h"
#include "plugins/bluetoothle/qt_thread_post.h"

#if defined(_WIN32)
#define ORLIVO_BLE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define ORLIVO_BLE_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace orlivo {

class RadioBackend;
class Scheduler;
class SimulatedBleBackend;
class VirtualProcessor;

// The Bluetooth LE plug-in: serves "bluetoothle/method" and sends "bluetoothle/message" events
// for real radios (the backend this build has for its system) and, when asked for, for the
// simulated processor beside them.
class BluetoothlePlugin {
 public:
  BluetoothlePlugin(ChannelMessenger& messenger, Scheduler& scheduler,
                    const std::vector<std::string>& arguments);
  ~BluetoothlePlugin();

  // True with "--simulator" among the arguments or ORLIVO_SIMULATOR=1 in the environment.
  static bool simulatorWanted(const std::vector<std::string>& arguments);
  // The local adapter "--bluetooth-adapter NAME" or "--bluetooth-adapter=NAME" asks for; empty
  // when none is named (the system's default adapter) or the value is missing.
  static std::string adapterWanted(const std::vector<std::string>& arguments);

 private:
  void handle(const std::string& method, const ChannelValue& arguments, MethodReply reply);
  void answer(MethodReply reply, MethodResult result);
  void sendEvent(const ChannelValue& event);

  ChannelMessenger& _messenger;
  Scheduler& _scheduler;
  QtThreadPost _threadPost;
  std::unique_ptr<RadioBackend> _radio;
  std::unique_ptr<VirtualProcessor> _processor;
  std::unique_ptr<SimulatedBleBackend> _simulator;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace orlivo

// Registers the plug-in with the host: called once, on the application thread. The exported name
// is the one hosts look for, hence its spelling.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" ORLIVO_BLE_PLUGIN_EXPORT void BluetoothlePluginRegisterWithRegistrar(
    orlivo::PluginRegistrar* registrar);
