// The application's own link as the central, over the air: the real core objects (device model,
// feature models, channel client and link, message center) and the real plug-in with its Qt
// Bluetooth backend on the adapter ORLIVO_RADIO_ADAPTER, against orlivo-radio-amplifier on the
// other virtual controller. scripts/test-radio runs it inside its virtual machine; time is real
// there, so the manual scheduler follows the wall clock while Qt's events are handled.
//
// Environment: ORLIVO_RADIO_ADAPTER (hciN or an address), ORLIVO_RADIO_NAME (the amplifier's
// name), ORLIVO_RADIO_OUT (a folder for the frames written and the counts), and for the check after
// the amplifier ended, ORLIVO_RADIO_STATE (the amplifier's memory file).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/ble/ble_device_link.h"
#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/model/delay.h"
#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/import_transfer.h"
#include "app/model/mix.h"
#include "app/platform/channel_messenger.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "plugins/bluetoothle/bluetoothle_plugin.h"
#include "simulator/processor_settings.h"
#include "simulator/virtual_processor.h"
#include "tests/e2e/plugin_fixture.h"
#include "tests/radio/att_capture.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

constexpr const char* kMethodChannel = "bluetoothle/method";
constexpr const char* kMessageChannel = "bluetoothle/message";
constexpr std::uint32_t kRightPassword = 123456;
constexpr std::uint32_t kWrongPassword = 654321;
// The whole dump is some 940 indications, each confirmed before the next: under software
// emulation on a loaded machine the virtual radio carries only a few of them a second.
constexpr int kDumpWaitMs = 480000;

// The edits of the session and where they land in the processor's live mode.
constexpr int kEqOutput = 3;
constexpr int kEqBand = 4;
constexpr double kEqGainDb = 6.5;
constexpr int kEqGainStored = 650;
constexpr int kDelayOutput = 6;
constexpr double kDelay = 3.5;  // the model's unit: stored steps / 100
constexpr int kDelayStored = 350;
constexpr int kRouteGroup = 0;
constexpr int kRouteInput = 1;
constexpr int kRouteOutput = 2;
constexpr int kRoutePercent = 40;
constexpr int kWriteSlot = 3;
// What the preset IMPORT puts into a stored mode the session does not touch otherwise.
constexpr int kImportSlot = 5;
constexpr int kImportMaster = -13;
constexpr int kImportOutput = 9;
constexpr int kImportOutputLevel = -425;

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

class RadioSessionTest : public testkit::CoreTest {
 protected:
  RadioSessionTest() {
    // The plug-in serves its own messenger; the relay between the two sees every chunk the link
    // asks it to write and every event it sends back.
    ChannelMessenger& app = context.get<ChannelMessenger>();
    app.setMethodCallHandler(
        kMethodChannel,
        [this](const std::string& method, const ChannelValue& arguments, MethodReply reply) {
          if (method == "writeValue") {
            if (const ChannelValue* value = arguments.find("value"); value && value->isBytes()) {
              writtenChunks.push_back(value->asBytes());
            }
          }
          _pluginSide.invokeMethod(kMethodChannel, method, arguments, std::move(reply));
        });
    _pluginSide.setMessageHandler(kMessageChannel, [this, &app](const ChannelValue& event) {
      if (event.find("characteristicValue") != nullptr) {
        ++valueEvents;
      }
      app.sendMessage(kMessageChannel, event);
    });
    _registrar = std::make_unique<TestRegistrar>(
        _pluginSide, scheduler,
        std::vector<std::string>{"--bluetooth-adapter", env("ORLIVO_RADIO_ADAPTER")});
    BluetoothlePluginRegisterWithRegistrar(_registrar.get());
    // The link the models see is the real one, so the import's time-out follows its writing.
    context.getOr<DeviceLink, BleDeviceLink>();
    the<Device>();
    the<BluetoothLECommunicator>();
    the<BroadcastReceiver>().subscribe(topics::kAuthenticate,
                                       [this](int v) { verdicts.push_back(v); });
  }

  ~RadioSessionTest() override {
    _registrar->kept.clear();  // the plug-in goes before the channels it serves
    // The core's diagnostic lines (the link's steps, frames sent and received), for a failure's
    // reader.
    if (const std::string out = env("ORLIVO_RADIO_OUT"); !out.empty()) {
      std::ofstream lines(out + "/app.log");
      for (const std::string& line : log.captured()) {
        lines << line << "\n";
      }
    }
  }

  // Handles Qt's events and runs the core's timers on the wall clock until `done` holds; false
  // after `timeoutMs`.
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    std::int64_t ran = 0;
    while (!done()) {
      if (clock.elapsed() > timeoutMs) {
        return false;
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      const std::int64_t now = clock.elapsed();
      scheduler.advance(now - ran);
      ran = now;
    }
    return true;
  }

  void pumpFor(int ms) {
    pumpUntil([] { return false; }, ms);
  }

  BluetoothLECommunicator& link() { return the<BluetoothLECommunicator>(); }

  std::string scanForAmplifier(const std::string& name) {
    std::string found;
    link().startScan([&](const ScanResult& r) {
      if (r.name == name) {
        found = r.deviceId;
      }
    });
    pumpUntil([&] { return !found.empty(); }, 60000);
    link().stopListen();
    the<BluetoothLE>().stopScan();
    return found;
  }

  bool verdictArrived(std::size_t count) {
    return pumpUntil([&] { return verdicts.size() >= count; }, 60000);
  }

  // A preset IMPORT as the import flow sends it: the stored modes changed, the active one selected
  // again, then the application's own transfer sends the slices, each after the acknowledgement
  // of the one before, and stops short when one stays unanswered for its time-out after the
  // link wrote it. Returns when the transfer ends (finished, or stopped short).
  ImportTransfer& importPreset() {
    DataCenter& store = the<DataCenter>();
    store.modes[kImportSlot].masterVolume = kImportMaster;
    store.modes[kImportSlot].outputVolumes[kImportOutput] = kImportOutputLevel;
    store.selectMode(store.activeModeIndex);
    ImportTransfer& transfer = the<ImportTransfer>();
    transfer.start();
    pumpUntil([&] { return !transfer.running(); }, 480000);
    return transfer;
  }

  // Scans, connects, logs in and waits for the whole dump; the device identifier scanned.
  std::string connectAndLoad() {
    std::string id = scanForAmplifier(env("ORLIVO_RADIO_NAME"));
    EXPECT_FALSE(id.empty());
    link().connect(id);
    // Only the password request is waited for: an amplifier may describe itself before it.
    EXPECT_TRUE(pumpUntil([&] { return std::ranges::count(verdicts, 0) > 0; }, 60000))
        << "no password request";
    the<MessageCenter>().sendMessage(AuthenticateMessage(kRightPassword));
    EXPECT_TRUE(pumpUntil([&] { return the<Device>().initialized(); }, kDumpWaitMs))
        << "the parameter dump did not complete";
    return id;
  }

  // Connects again to a device scanned before, logs in and waits for the whole dump.
  bool reconnectAndLoad(const std::string& id) {
    const std::size_t before = verdicts.size();
    link().connect(id);
    if (!verdictArrived(before + 1)) {
      return false;
    }
    the<MessageCenter>().sendMessage(AuthenticateMessage(kRightPassword));
    return pumpUntil([&] { return the<Device>().initialized(); }, kDumpWaitMs);
  }

  bool disconnectAndWait() {
    link().disconnect();
    return pumpUntil([&] { return !the<Device>().connected() && !link().deviceId(); }, 30000);
  }

  // Writes what the link handed the plug-in, one chunk a line in hexadecimal, and the counts.
  void writeRecord(const std::string& folder) {
    std::ofstream chunks(folder + "/written-chunks.txt");
    for (const Bytes& chunk : writtenChunks) {
      chunks << toHex(chunk) << "\n";
    }
    std::ofstream counts(folder + "/central-counts.txt");
    counts << "chunks written " << writtenChunks.size() << "\n"
           << "value events " << valueEvents << "\n";
  }

  std::vector<int> verdicts;
  std::vector<Bytes> writtenChunks;
  int valueEvents = 0;

 private:
  ChannelMessenger _pluginSide;
  std::unique_ptr<TestRegistrar> _registrar;
};

TEST_F(RadioSessionTest, ConnectsLogsInEditsWritesAndReconnects) {
  const std::string name = env("ORLIVO_RADIO_NAME");
  ASSERT_FALSE(env("ORLIVO_RADIO_ADAPTER").empty());
  ASSERT_FALSE(name.empty());

  std::optional<bool> available;
  the<BluetoothLE>().isAvailable([&](bool a) { available = a; });
  ASSERT_TRUE(pumpUntil([&] { return available.has_value(); }, 10000));
  ASSERT_TRUE(*available) << "the chosen adapter is not available";

  const std::string id = scanForAmplifier(name);
  ASSERT_FALSE(id.empty()) << "no advertisement named " << name;

  // Connect, discover, indications on, InitMessage: the amplifier asks for its password.
  link().connect(id);
  ASSERT_TRUE(verdictArrived(1)) << "no password request";
  EXPECT_TRUE(the<Device>().connected());
  EXPECT_EQ(verdicts, std::vector<int>{0});

  the<MessageCenter>().sendMessage(AuthenticateMessage(kWrongPassword));
  ASSERT_TRUE(verdictArrived(2));
  EXPECT_EQ(verdicts, (std::vector<int>{0, -1}));
  EXPECT_FALSE(the<Device>().initialized());
  ASSERT_TRUE(disconnectAndWait()) << "the link did not report the disconnection";

  link().connect(id);
  ASSERT_TRUE(verdictArrived(3)) << "no password request on the second connection";
  the<MessageCenter>().sendMessage(AuthenticateMessage(kRightPassword));
  ASSERT_TRUE(pumpUntil([&] { return the<Device>().initialized(); }, kDumpWaitMs))
      << "the parameter dump did not complete";
  EXPECT_EQ(the<Device>().model(), "OV-DSP16");
  EXPECT_DOUBLE_EQ(the<Device>().initProgress(), 1.0);

  const ImportTransfer& transfer = importPreset();
  EXPECT_FALSE(transfer.timedOut()) << "stopped after slice " << transfer.slicesSent();
  ASSERT_TRUE(transfer.finished()) << "not every import slice was acknowledged";

  // An edit of a band, a delay and a route, then WRITE into a mode, as the dialogs do it.
  the<Equalizer>().setGain({kEqOutput}, kEqBand, kEqGainDb);
  the<Delay>().set({kDelayOutput}, kDelay);
  the<Mix>().setPercentage(kRouteGroup, kRouteInput, kRouteOutput, kRoutePercent);
  pumpFor(1000);  // the coalescing timers and the chunked writer
  the<Effect>().saveTo(kWriteSlot);
  the<MessageCenter>().sendMessage(SaveMessage(kWriteSlot));
  ASSERT_TRUE(pumpUntil([&] { return !link().busy(); }, 10000));
  // A write without response reports no completion, and on a loaded machine the system's stack
  // still holds several of them when the link is idle; a disconnection would drop them. A
  // question the amplifier answers goes out behind them on the one bearer, so its answer says
  // they all arrived (it asks for the password again; the connection ends next anyway).
  const std::size_t asked = verdicts.size();
  the<MessageCenter>().sendMessage(InitMessage());
  ASSERT_TRUE(verdictArrived(asked + 1)) << "the amplifier did not answer behind the edits";

  // DISCONNECT and reconnect: the amplifier asks for the password again and accepts it.
  ASSERT_TRUE(disconnectAndWait());
  const std::size_t before = verdicts.size();
  link().connect(id);
  ASSERT_TRUE(verdictArrived(before + 1)) << "no password request after reconnecting";
  EXPECT_EQ(verdicts[before], 0);
  ASSERT_TRUE(disconnectAndWait());

  EXPECT_GT(valueEvents, 0);
  const std::string out = env("ORLIVO_RADIO_OUT");
  if (!out.empty()) {
    writeRecord(out);
  }
}

// Run after the amplifier ended and wrote its memory: the edits of the session are in its live
// mode and in the mode WRITE stored them in.
TEST(RadioAmplifierMemoryTest, HoldsTheSessionsEditsLiveAndInTheWrittenMode) {
  const std::string stateFile = env("ORLIVO_RADIO_STATE");
  if (stateFile.empty()) {
    GTEST_SKIP() << "ORLIVO_RADIO_STATE names no memory file";
  }
  ProcessorSettings settings;
  settings.stateFile = stateFile;
  VirtualProcessor processor(settings);
  const DataCenter& memory = processor.memory();
  for (const ModeModel* mode : {&memory.activeMode, &memory.modes[kWriteSlot]}) {
    SCOPED_TRACE(mode == &memory.activeMode ? "live mode" : "written mode");
    EXPECT_EQ(mode->eqBands[kEqOutput][kEqBand].gain, kEqGainStored);
    EXPECT_EQ(mode->delays[kDelayOutput], kDelayStored);
    EXPECT_EQ(mode->highLevelRoutes[kRouteInput][kRouteOutput], kRoutePercent);
  }
  EXPECT_EQ(memory.savedModes & (1 << kWriteSlot), 1 << kWriteSlot);
  EXPECT_EQ(memory.modes[kImportSlot].masterVolume, kImportMaster);
  EXPECT_EQ(memory.modes[kImportSlot].outputVolumes[kImportOutput], kImportOutputLevel);
}

// The amplifier's program, started and stopped by the test itself (ORLIVO_RADIO_AMPLIFIER names
// it), so it can be restarted between two connections of one application run.
class AmplifierProcess {
 public:
  ~AmplifierProcess() { stop(); }

  bool start(const std::function<bool(const std::function<bool()>&, int)>& pumpUntil) {
    _process.setProcessChannelMode(QProcess::MergedChannels);
    _process.start(QString::fromStdString(env("ORLIVO_RADIO_AMPLIFIER")),
                   {QStringLiteral("--adapter"), QStringLiteral("hci0"), QStringLiteral("--name"),
                    QString::fromStdString(env("ORLIVO_RADIO_NAME"))});
    return pumpUntil(
        [this] {
          _output += _process.readAll();
          return _output.contains("amplifier ready");
        },
        30000);
  }

  void stop() {
    if (_process.state() != QProcess::NotRunning) {
      _process.terminate();
      _process.waitForFinished(10000);
    }
    _output.clear();
  }

 private:
  QProcess _process;
  QByteArray _output;
};

// The amplifier's program ends and starts again between two connections (its Bluetooth module
// restarted, its GATT service registered anew): the application, still running, connects to it
// again by the identifier it scanned before, logs in and loads its whole dump.
TEST_F(RadioSessionTest, AnAmplifierRestartedBetweenTwoConnectionsIsConnectedAgain) {
  if (env("ORLIVO_RADIO_AMPLIFIER").empty()) {
    GTEST_SKIP() << "ORLIVO_RADIO_AMPLIFIER names no amplifier program";
  }
  auto pump = [this](const std::function<bool()>& done, int ms) { return pumpUntil(done, ms); };
  AmplifierProcess amplifier;
  ASSERT_TRUE(amplifier.start(pump)) << "the amplifier did not start";
  const std::string id = scanForAmplifier(env("ORLIVO_RADIO_NAME"));
  ASSERT_FALSE(id.empty());
  link().connect(id);
  ASSERT_TRUE(verdictArrived(1)) << "no password request";
  ASSERT_TRUE(disconnectAndWait());

  amplifier.stop();
  ASSERT_TRUE(amplifier.start(pump)) << "the amplifier did not start again";
  link().connect(id);
  ASSERT_TRUE(verdictArrived(2)) << "no password request from the restarted amplifier";
  EXPECT_EQ(verdicts, (std::vector<int>{0, 0}));
  the<MessageCenter>().sendMessage(AuthenticateMessage(kRightPassword));
  ASSERT_TRUE(pumpUntil([&] { return the<Device>().initialized(); }, kDumpWaitMs))
      << "the parameter dump did not complete";
  ASSERT_TRUE(disconnectAndWait());
}

// Against an amplifier that breaks the link in the middle of its parameter dump: the link
// reports the loss, the store is not taken for initialised, and the next connection loads the
// whole dump.
TEST_F(RadioSessionTest, ADumpCutByTheAmplifierEndsTheSessionAndTheNextOneLoads) {
  const std::string id = scanForAmplifier(env("ORLIVO_RADIO_NAME"));
  ASSERT_FALSE(id.empty());
  link().connect(id);
  ASSERT_TRUE(verdictArrived(1));
  the<MessageCenter>().sendMessage(AuthenticateMessage(kRightPassword));
  ASSERT_TRUE(pumpUntil([&] { return !the<Device>().connected(); }, kDumpWaitMs))
      << "the amplifier's drop was not reported";
  EXPECT_FALSE(the<Device>().initialized());
  EXPECT_LT(the<Device>().initProgress(), 1.0);
  EXPECT_FALSE(link().deviceId().has_value());
  EXPECT_FALSE(link().busy());

  ASSERT_TRUE(reconnectAndLoad(id)) << "no whole dump on the connection after the drop";
  EXPECT_DOUBLE_EQ(the<Device>().initProgress(), 1.0);
  ASSERT_TRUE(disconnectAndWait());
}

// Against an amplifier that breaks the link in the middle of an IMPORT: the transfer stops short
// once the link went down (what makes the import's progress close with the notice of the slice it
// stopped after), the link is ready again, and the next connection loads what the amplifier
// holds now.
TEST_F(RadioSessionTest, AnImportCutByTheAmplifierStopsShortAndTheNextConnectionLoads) {
  const std::string id = connectAndLoad();
  ASSERT_TRUE(the<Device>().initialized());
  const ImportTransfer& transfer = importPreset();
  EXPECT_FALSE(the<Device>().connected()) << "the amplifier's drop was not reported";
  EXPECT_TRUE(transfer.timedOut());
  EXPECT_FALSE(transfer.finished());
  EXPECT_GT(transfer.slicesSent(), 0);
  EXPECT_LT(transfer.slicesSent(), ImportTransfer::kSliceCount);
  EXPECT_FALSE(link().busy());
  EXPECT_FALSE(link().deviceId().has_value());
  std::printf("import stopped after slice %d of %d\n", transfer.slicesSent(),
              ImportTransfer::kSliceCount);

  ASSERT_TRUE(reconnectAndLoad(id)) << "no whole dump on the connection after the drop";
  ASSERT_TRUE(disconnectAndWait());
}

// Against an amplifier that describes itself as soon as the indications are switched on, before
// the link has finished its connection sequence and before the application asked anything: the
// early frame is read as what it is or not at all, never half, and nothing of it is left to
// swallow the answers that follow.
TEST_F(RadioSessionTest, AFrameBeforeTheSequenceEndsIsNeverMisread) {
  std::vector<std::string> delivered;
  the<MessageCenter>().setDeliveryObserver(
      [&](const Message& message) { delivered.push_back(message.name()); });
  connectAndLoad();
  the<MessageCenter>().setDeliveryObserver(nullptr);
  ASSERT_TRUE(the<Device>().initialized());
  EXPECT_EQ(the<Device>().model(), "OV-DSP16");
  EXPECT_FALSE(the<Device>().descriptionLost());
  EXPECT_EQ(the<MessageCenter>().bufferedBytes(), 0u);
  for (const std::string& line : log.captured()) {
    EXPECT_EQ(line.find("checksum"), std::string::npos) << line;
    EXPECT_EQ(line.find("unfinished frame"), std::string::npos) << line;
    EXPECT_EQ(line.find("without a start byte"), std::string::npos) << line;
  }
  const bool early = !delivered.empty() && delivered.front() == "DeviceMessage";
  std::printf("the early self-description %s\n",
              early ? "arrived before the password request" : "did not reach the application");
  if (early) {
    EXPECT_EQ(verdicts.front(), 1);
  }
  ASSERT_TRUE(disconnectAndWait());
}

// Run on the btmon capture of the session: what went over the air from the central's controller
// is exactly what the link handed the plug-in, chunk by chunk, and every indication the controller
// received reached the link as one value event.
TEST(RadioCaptureTest, AttTrafficEqualsWhatTheLinkWroteAndReceived) {
  const std::string capture = env("ORLIVO_RADIO_CAPTURE");
  const std::string out = env("ORLIVO_RADIO_OUT");
  if (capture.empty() || out.empty()) {
    GTEST_SKIP() << "ORLIVO_RADIO_CAPTURE or ORLIVO_RADIO_OUT is not set";
  }
  const std::string adapter = env("ORLIVO_RADIO_ADAPTER");
  ASSERT_EQ(adapter.rfind("hci", 0), 0u) << "the adapter is named by its index here";
  const std::optional<AttTraffic> traffic = readAttTraffic(capture, std::stoi(adapter.substr(3)));
  ASSERT_TRUE(traffic.has_value()) << "not a monitor capture: " << capture;

  std::vector<std::string> written;
  std::ifstream chunks(out + "/written-chunks.txt");
  for (std::string line; std::getline(chunks, line);) {
    written.push_back(line);
  }
  std::vector<std::string> onAir;
  for (const Bytes& value : traffic->writeCommands) {
    onAir.push_back(toHex(value));
  }
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(onAir, written);

  int valueEvents = -1;
  std::ifstream counts(out + "/central-counts.txt");
  for (std::string line; std::getline(counts, line);) {
    if (line.rfind("value events ", 0) == 0) {
      valueEvents = std::stoi(line.substr(13));
    }
  }
  EXPECT_EQ(static_cast<int>(traffic->indications.size()), valueEvents);
  std::ofstream(out + "/capture-counts.txt")
      << "ATT write commands " << traffic->writeCommands.size() << "\n"
      << "ATT indications " << traffic->indications.size() << "\n";
}

}  // namespace
}  // namespace orlivo

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
