/*
 * Answers method calls on one channel and sends events on another, for a radio backend and an
 * optional simulated processor that share one event sink. The constructor builds the backends
 * first and installs the call handler last, so no call meets a half-built object. Calls addressed
 * to the simulated device go to the simulator, which receives the reply itself; the others are
 * answered here through the scheduler.
 */
#include "plugins/bluetoothle/bluetoothle_plugin.h"

#include <QLoggingCategory>
#include <cstdlib>
#include <string_view>

#include "app/platform/scheduler.h"
#include "plugins/bluetoothle/radio_backend.h"
#include "simulator/processor_settings.h"
#include "simulator/simulated_ble_backend.h"
#include "simulator/virtual_processor.h"

namespace orlivo {

namespace {

Q_LOGGING_CATEGORY(lcPlugin, "orlivo.ble.plugin")

constexpr const char* kMethodChannel = "bluetoothle/method";
constexpr const char* kMessageChannel = "bluetoothle/message";

}  // namespace

// Either source is enough, and both must match exactly: ORLIVO_SIMULATOR=true leaves the simulator
// off.
bool BluetoothlePlugin::simulatorWanted(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments) {
    if (a == "--simulator") {
      return true;
    }
  }
  const char* env = std::getenv("ORLIVO_SIMULATOR");
  return env != nullptr && std::string_view(env) == "1";
}

// The last option that carries a value wins. Taking the separate form advances i past the name, so
// the name is not read as an option itself; the size test in the other form keeps the index of '='
// in range.
std::string BluetoothlePlugin::adapterWanted(const std::vector<std::string>& arguments) {
  constexpr std::string_view kOption = "--bluetooth-adapter";
  std::string wanted;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    if (a == kOption && i + 1 < arguments.size()) {
      wanted = arguments[++i];
    } else if (a.size() > kOption.size() && a.substr(0, kOption.size()) == kOption &&
               a[kOption.size()] == '=') {
      wanted = std::string(a.substr(kOption.size() + 1));
    }
  }
  return wanted;
}

BluetoothlePlugin::BluetoothlePlugin(ChannelMessenger& messenger, Scheduler& scheduler,
                                     const std::vector<std::string>& arguments)
    : _messenger(messenger), _scheduler(scheduler) {
  auto sink = [this](const ChannelValue& e) { sendEvent(e); };
  _radio = makeRadioBackend(sink, _threadPost);
  if (const std::string adapter = adapterWanted(arguments); !adapter.empty()) {
    // A wrong name must not leave the user on another adapter without a word.
    if (_radio->useAdapter(adapter)) {
      qCInfo(lcPlugin) << "Bluetooth adapter" << adapter.c_str();
    } else {
      qCWarning(lcPlugin) << "no Bluetooth adapter" << adapter.c_str()
                          << "here; the default adapter is used";
    }
  }
  if (simulatorWanted(arguments)) {
    std::vector<std::string> problems;
    ProcessorSettings settings = ProcessorSettings::fromArguments(arguments, &problems);
    for (const std::string& p : problems) {
      qCWarning(lcPlugin) << p.c_str();
    }
    // The simulator is given a reference to this processor, so the processor is built first and,
    // in the destructor, released second.
    _processor = std::make_unique<VirtualProcessor>(
        settings, [](const std::string& line) { qCInfo(lcPlugin) << line.c_str(); });
    _simulator = std::make_unique<SimulatedBleBackend>(scheduler, *_processor, sink);
    qCInfo(lcPlugin) << "simulated processor on, protocol version" << settings.protocolVersion;
  }
  messenger.setMethodCallHandler(
      kMethodChannel, [this](const std::string& method, const ChannelValue& arguments,
                             MethodReply reply) { handle(method, arguments, std::move(reply)); });
}

BluetoothlePlugin::~BluetoothlePlugin() {
  // The handler captures this, so it is removed before the objects it uses are released.
  _messenger.setMethodCallHandler(kMethodChannel, nullptr);
  _simulator.reset();
  _processor.reset();
  _radio.reset();
}

void BluetoothlePlugin::sendEvent(const ChannelValue& event) {
  _messenger.sendMessage(kMessageChannel, event);
}

// The timer may fire after the plug-in is gone. It holds only a weak reference to _alive, which
// expires with the object, and the reply is then dropped.
void BluetoothlePlugin::answer(MethodReply reply, MethodResult result) {
  // Replies come from a timer, never from inside the request.
  std::weak_ptr<int> alive = _alive;
  _scheduler.after(0, [alive, reply = std::move(reply), result = std::move(result)] {
    if (alive.lock() && reply) {
      reply(result);
    }
  });
}

void BluetoothlePlugin::handle(const std::string& method, const ChannelValue& arguments,
                               MethodReply reply) {
  if (_simulator && SimulatedBleBackend::addresses(arguments)) {
    _simulator->handle(method, arguments, std::move(reply));
    return;
  }
  if (method == "isAvailable") {
    // With the simulator on this is true even when the machine has no usable radio.
    answer(std::move(reply), MethodResult::success(_simulator != nullptr || _radio->isAvailable()));
    return;
  }
  if (method == "isSupported") {
    answer(std::move(reply), MethodResult::success(_radio->isSupported()));
    return;
  }
  if (method == "pairingRequired") {
    // A system without a stack has nothing to pair with.
    answer(std::move(reply),
           MethodResult::success(_radio->isSupported() && _radio->listsPairedDevicesOnly()));
    return;
  }
  MethodResult result = _radio->handle(method, arguments);
  if (_simulator && (method == "startScan" || method == "stopScan")) {
    // The simulated device is listed beside real ones, with or without a radio.
    _simulator->handle(method, arguments, nullptr);
    result = MethodResult::success();
  }
  answer(std::move(reply), std::move(result));
}

}  // namespace orlivo

extern "C" void BluetoothlePluginRegisterWithRegistrar(orlivo::PluginRegistrar* registrar) {
  if (registrar == nullptr) {
    return;
  }
  auto plugin = std::make_shared<orlivo::BluetoothlePlugin>(
      registrar->messenger(), registrar->scheduler(), registrar->arguments());
  // The local pointer ends with this function; the registrar's share keeps the plug-in, and so its
  // handler, in place.
  registrar->keepAlive(plugin);
}
