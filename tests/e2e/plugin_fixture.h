#pragma once

// The host's side of the Bluetooth LE plug-in for tests: the plug-in a test links with (the one
// with the system's radio, or the one without) registered on the test's channels and scheduler.

#include <QCoreApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ble/bluetooth_le.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/plugin_registrar.h"
#include "plugins/bluetoothle/bluetoothle_plugin.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {

// What the host hands the plug-in, with the test's channels and manual scheduler.
class TestRegistrar : public PluginRegistrar {
 public:
  TestRegistrar(ChannelMessenger& messenger, Scheduler& scheduler, std::vector<std::string> args)
      : _messenger(messenger), _scheduler(scheduler), _arguments(std::move(args)) {}
  ChannelMessenger& messenger() override { return _messenger; }
  Scheduler& scheduler() override { return _scheduler; }
  const std::vector<std::string>& arguments() const override { return _arguments; }
  void keepAlive(std::shared_ptr<void> object) override { kept.push_back(std::move(object)); }

  std::vector<std::shared_ptr<void>> kept;

 private:
  ChannelMessenger& _messenger;
  Scheduler& _scheduler;
  std::vector<std::string> _arguments;
};

class BluetoothlePluginTest : public testkit::CoreTest {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "bluetoothle_plugin_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
      static QCoreApplication app(argc, argv);
    }
  }

  void registerPlugin(std::vector<std::string> args) {
    qunsetenv("ORLIVO_SIMULATOR");
    registrar = std::make_unique<TestRegistrar>(context.get<ChannelMessenger>(), scheduler,
                                                std::move(args));
    BluetoothlePluginRegisterWithRegistrar(registrar.get());
  }

  std::optional<bool> askAvailable() {
    std::optional<bool> answer;
    the<BluetoothLE>().isAvailable([&](bool a) { answer = a; });
    scheduler.runAll();
    return answer;
  }

  std::optional<bool> askSupported() {
    std::optional<bool> answer;
    the<BluetoothLE>().isSupported([&](bool s) { answer = s; });
    scheduler.runAll();
    return answer;
  }

  std::optional<bool> askPairingRequired() {
    std::optional<bool> answer;
    the<BluetoothLE>().isPairingRequired([&](bool p) { answer = p; });
    scheduler.runAll();
    return answer;
  }

  void TearDown() override {
    if (registrar) {
      registrar->kept.clear();  // the plug-in goes before the channels it serves
    }
  }

  std::unique_ptr<TestRegistrar> registrar;
};

}  // namespace orlivo
