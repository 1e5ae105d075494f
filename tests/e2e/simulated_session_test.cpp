/*
 * Plays whole user sessions against a virtual processor and compares the app's store with the
 * processor's memory field by field. App objects send through the link and the test's channels to
 * the simulated backend, which drives the processor; nothing moves until the manual scheduler
 * runs, so edits are followed by runAll before both sides are compared. Sessions start with a
 * scan, a connection and the password, after which the dump fills the store. The tests run once
 * for each protocol version listed at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/model/cross_over.h"
#include "app/model/delay.h"
#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/frequency_mix.h"
#include "app/model/mix.h"
#include "app/model/mute.h"
#include "app/model/noise.h"
#include "app/model/phase.h"
#include "app/model/source.h"
#include "app/model/volume.h"
#include "app/platform/channel_messenger.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "simulator/simulated_ble_backend.h"
#include "simulator/virtual_processor.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// Has to match the password that settingsFor leaves at its default, or no login succeeds. The log
// check in the first test spells out both passwords in decimal and hexadecimal, so a change here
// needs the same change there.
constexpr std::uint32_t kRightPassword = 123456;
constexpr std::uint32_t kWrongPassword = 654321;

ProcessorSettings settingsFor(int protocolVersion) {
  ProcessorSettings settings;
  settings.protocolVersion = protocolVersion;
  return settings;
}

// Every field of two modes, one by one, so a mismatch names the field.
void expectSameMode(const ModeModel& app, const ModeModel& processor) {
  EXPECT_EQ(app.outputVolumes, processor.outputVolumes);
  EXPECT_EQ(app.delays, processor.delays);
  EXPECT_EQ(app.phases, processor.phases);
  for (int o = 0; o < kOutputCount; ++o) {
    for (int b = 0; b < kBandCount; ++b) {
      EXPECT_EQ(app.eqBands[o][b], processor.eqBands[o][b]) << "output " << o << " band " << b;
    }
    EXPECT_EQ(app.crossOvers[o], processor.crossOvers[o]) << "output " << o;
  }
  EXPECT_EQ(app.reserved, processor.reserved);
  EXPECT_EQ(app.masterVolume, processor.masterVolume);
  EXPECT_EQ(app.highLevelRoutes, processor.highLevelRoutes);
  EXPECT_EQ(app.highLevelInputs, processor.highLevelInputs);
  EXPECT_EQ(app.lowLevelRoutes, processor.lowLevelRoutes);
  EXPECT_EQ(app.lowLevelInputs, processor.lowLevelInputs);
  EXPECT_EQ(app.digitalRoutes, processor.digitalRoutes);
  EXPECT_EQ(app.digitalInputs, processor.digitalInputs);
  EXPECT_EQ(app.mixSources, processor.mixSources);
  EXPECT_EQ(app.mixRoutes, processor.mixRoutes);
  EXPECT_EQ(app.mixInputs, processor.mixInputs);
  EXPECT_EQ(app.noiseGates, processor.noiseGates);
  EXPECT_EQ(app.frequencyMix, processor.frequencyMix);
}

// The trace adds the mode's number to a failure, which the field comparison itself does not know.
void expectSameStoredModes(const DataCenter& app, const DataCenter& processor) {
  for (int k = 0; k < kModeCount; ++k) {
    SCOPED_TRACE("stored mode " + std::to_string(k));
    expectSameMode(app.modes[k], processor.modes[k]);
  }
}

// The real core objects (device, feature models, channel client and link, message center) talk
// to the virtual processor through the simulated radio, all on the manual scheduler.
class SimulatedSessionTest : public testkit::CoreTest, public ::testing::WithParamInterface<int> {
 protected:
  SimulatedSessionTest()
      : processor(settingsFor(GetParam())), backend(scheduler, processor, nullptr) {
    // The backend is serving before the app objects are asked for, and the verdict subscription is
    // in place before a test can connect, so the first password question is recorded too.
    backend.serve(context.get<ChannelMessenger>());
    the<Device>();
    the<BluetoothLECommunicator>();
    the<BroadcastReceiver>().subscribe(topics::kAuthenticate,
                                       [this](int v) { verdicts.push_back(v); });
  }

  BluetoothLECommunicator& link() { return the<BluetoothLECommunicator>(); }

  // Opens the device list, waits for the simulator's advertisement and closes the list.
  std::string scanForSimulator() {
    // The callback refers to this local vector, so listening has to end before the function
    // returns.
    std::vector<ScanResult> seen;
    link().startScan([&](const ScanResult& r) { seen.push_back(r); });
    scheduler.runAll();
    link().stopListen();
    the<BluetoothLE>().stopScan();
    scheduler.runAll();
    EXPECT_EQ(seen.size(), 1u);
    // A fatal assertion needs a function that returns void, and this one returns the device id. An
    // empty list is therefore reported by the size check and replaced by an empty string, so that
    // seen[0] is never read from it.
    EXPECT_EQ(seen.empty() ? "" : seen[0].name, "DSP Simulator");
    return seen.empty() ? "" : seen[0].deviceId;
  }

  // Stops at the password question: the link is up, but no password has been sent and the dump is
  // not loaded.
  void connect() {
    link().connect(scanForSimulator());
    scheduler.runAll();
  }

  void enterPassword(std::uint32_t password) {
    the<MessageCenter>().sendMessage(AuthenticateMessage(password));
    scheduler.runAll();
  }

  void connectAndLogIn() {
    connect();
    enterPassword(kRightPassword);
    ASSERT_TRUE(the<Device>().initialized());
  }

  // Both sides keep their state in the same type, which is what lets the tests compare them
  // directly.
  DataCenter& app() { return the<DataCenter>(); }
  const DataCenter& device() { return processor.memory(); }

  // Declared before the backend, which is constructed with it; members are built in this order and
  // destroyed in reverse.
  VirtualProcessor processor;
  SimulatedBleBackend backend;
  // Authentication results in order of arrival: 0 when the password is asked for, -1 when it is
  // refused, and 1 twice during a login that completes. The list keeps growing over reconnections
  // until a test clears it.
  std::vector<int> verdicts;
};

TEST_P(SimulatedSessionTest, ConnectsThroughThePasswordAndLoadsTheDump) {
  // Something worth loading: a tuning in mode 2, which is playing, and named channels.
  DataCenter& memory = processor.memory();
  // These values go straight into the processor's memory before the connection, so the app can
  // learn them only from the dump.
  memory.modes[2].eqBands[3][4] = {1, 1200, 1000, 45};
  memory.modes[2].outputVolumes[5] = -350;
  memory.modes[4].highLevelRoutes[6][1] = 80;
  memory.modes[4].highLevelInputs[6].phase = 1;
  memory.modes[1].noiseGates[2] = {1, -72, 4, true};
  memory.activeModeIndex = 2;
  memory.outputNames[4] = "SUB";
  memory.source = 3;

  connect();
  EXPECT_TRUE(the<Device>().connected());
  EXPECT_EQ(verdicts, std::vector<int>{0});  // password needed

  enterPassword(kWrongPassword);
  EXPECT_EQ(verdicts, (std::vector<int>{0, -1}));
  EXPECT_FALSE(the<Device>().initialized());
  // A refused password ends the attempt; the user connects again.
  link().disconnect();
  scheduler.runAll();
  EXPECT_FALSE(the<Device>().connected());
  EXPECT_FALSE(link().deviceId().has_value());

  connect();
  enterPassword(kRightPassword);
  // The first 0 and -1 belong to the refused attempt; 0, 1, 1 come from the second connection.
  EXPECT_EQ(verdicts, (std::vector<int>{0, -1, 0, 1, 1}));
  EXPECT_TRUE(the<Device>().initialized());
  EXPECT_EQ(the<Device>().model(), "OV-DSP16");
  EXPECT_EQ(the<Device>().protocolVersion(), GetParam());
  EXPECT_DOUBLE_EQ(the<Device>().initProgress(), 1.0);

  expectSameStoredModes(app(), device());
  EXPECT_EQ(app().activeModeIndex, 2);
  expectSameMode(app().activeMode, device().activeMode);
  EXPECT_EQ(app().outputNames[4], "SUB");
  EXPECT_EQ(app().source, 3);
  EXPECT_EQ(app().reserveButtons[0], "LOUDNESS");

  // Neither password reached a log line, in decimal or in hexadecimal.
  for (const std::string& line : log.captured()) {
    // 123456 is 1E240 in hexadecimal and 654321 is 9FBF1; both letter cases are searched for
    // because find is case-sensitive.
    for (const char* secret : {"123456", "1e240", "1E240", "654321", "9fbf1", "9FBF1"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST_P(SimulatedSessionTest, EditsReachTheProcessorsLiveState) {
  connectAndLogIn();
  the<Equalizer>().setGain({3}, 4, 6.0);
  the<Equalizer>().setGain({3}, 4, 6.5);  // same burst: one message with the newest value
  the<Equalizer>().setFrequency({3}, 4, 1234);
  the<Equalizer>().setQValue({3}, 4, 2.5);
  the<Equalizer>().setGain({0, 1}, 35, -3.0);
  the<CrossOver>().setHighFrequency({5}, 120);
  the<CrossOver>().setHighSlope({5}, -24);
  the<CrossOver>().setLowFrequency({5}, 5000);
  the<CrossOver>().setLowSlope({5}, -12);
  the<Volume>().setOutput(2, -3.25);
  the<Volume>().setMaster(-7);
  the<Delay>().set({6, 7}, 3.5);
  the<Phase>().set({7}, true);
  the<Mute>().set(8, true);
  the<Source>().set(4);
  the<Mix>().setPercentage(0, 1, 2, 40);
  the<Mix>().setPercentage(1, 3, 9, 65);
  the<Mix>().setPhase(2, 1, true);
  the<Mix>().setMix(2, 9);
  the<Mix>().setPercentage(3, 2, 11, 55);
  the<Noise>().setOn(1, 1);
  the<Noise>().setValue(0, -70);
  the<Noise>().setTime(2, 15);
  the<Noise>().setStandby(2, true);
  the<FrequencyMix>().turn(true);
  the<FrequencyMix>().setFront(30);
  the<Device>().setOutputName(4, "SUB");
  the<Device>().setInputName(0, "低音");
  the<Device>().setBluetoothSlave(true);
  // The scheduler has not run since login, so all the edits above are waiting together when it
  // starts here.
  scheduler.runAll();

  expectSameMode(app().activeMode, device().activeMode);
  EXPECT_EQ(app().mutes, device().mutes);
  EXPECT_EQ(app().source, device().source);
  EXPECT_EQ(app().outputNames, device().outputNames);
  EXPECT_EQ(app().inputNames, device().inputNames);
  EXPECT_EQ(app().bluetoothSlave, device().bluetoothSlave);
  // The edits did change something on both sides.
  EXPECT_EQ(device().activeMode.eqBands[3][4].gain, 650);
  EXPECT_EQ(device().activeMode.mixSources[2], 9);
}

TEST_P(SimulatedSessionTest, WriteAndModeSwitchAgreeOnBothSides) {
  connectAndLogIn();
  the<Volume>().setMaster(-4);
  the<Equalizer>().setGain({10}, 12, 2.0);
  scheduler.runAll();
  // WRITE into mode 3, as the write dialog does it.
  the<Effect>().saveTo(3);
  // Belongs with the saveTo call above: this message asks the processor to save mode 3 as well,
  // and the comparison below covers the stored modes of both sides.
  the<MessageCenter>().sendMessage(SaveMessage(3));
  scheduler.runAll();
  expectSameStoredModes(app(), device());
  // Bit k stands for stored mode k, so mode 3 is tested with 1 << 3, which is 8.
  EXPECT_EQ(device().savedModes & (1 << 3), 1 << 3);

  // Made after the write, so it must not reach mode 3. The switch below leaves mode 0 with -9 and
  // brings back -4 from mode 3, as the last two expectations check.
  the<Volume>().setMaster(-9);
  scheduler.runAll();
  the<Effect>().set(3);
  scheduler.runAll();
  EXPECT_EQ(device().activeModeIndex, 3);
  EXPECT_EQ(app().activeModeIndex, 3);
  expectSameStoredModes(app(), device());
  expectSameMode(app().activeMode, device().activeMode);
  EXPECT_EQ(device().activeMode.masterVolume, -4);
  EXPECT_EQ(device().modes[0].masterVolume, -9);
}

TEST_P(SimulatedSessionTest, FullImportMakesTheStoredModesEqual) {
  connectAndLogIn();
  // What a preset load leaves in the store: six different tunings and device-wide values.
  for (int k = 0; k < kModeCount; ++k) {
    ModeModel& mode = app().modes[k];
    mode.outputVolumes[k] = -25 * (k + 1);
    // Values and positions both depend on k, so modes that were swapped or shifted would not
    // compare equal. For k = 2 this sets delays[13] to 207, and the band gain below runs from -600
    // at k = 0 to 900 at k = 5.
    mode.delays[15 - k] = 100 * k + 7;
    mode.phases[k] = 1;
    mode.eqBands[k][k + 3] = {1, 300 * (k - 2), 2000 + k, 30 + k};
    mode.crossOvers[k] = {50 + k, -18, 9000 - k, -36};
    mode.masterVolume = -k;
    mode.reserved = {k, 1, 2, 3};
    mode.highLevelRoutes[k][k] = 20 + k;
    mode.highLevelInputs[k].phase = 1;
    mode.lowLevelRoutes[1][k] = 33;
    mode.noiseGates[1] = {1, -60 - k, 2 + k, k % 2 == 0};
    mode.frequencyMix = {1, 40 + k, 60 - k};
    // For version 1 the mix fields keep what the login loaded, so comparing them at the end only
    // shows that both sides still agree.
    if (GetParam() != 1) {
      mode.mixSources[k] = 10 + k;
      mode.mixRoutes[k][k] = 70;
      mode.mixInputs[k].phase = 1;
    }
  }
  app().source = 6;
  app().bluetoothSlave = true;
  // Bits 0 to 5 set, one for each of the six modes.
  app().savedModes = 0x3F;
  app().inputNames[2] = "LEFT";
  app().outputNames[15] = "SUB R";
  // The loop wrote the stored modes and left activeMode alone; selecting the current mode again
  // brings the live copy in line before the live modes are compared.
  app().selectMode(app().activeModeIndex);

  std::vector<int> sent;
  the<BroadcastReceiver>().subscribe(topics::kImport, [&](int) {
    // The number of slices sent so far is also the index of the next one. After slice 0 the size
    // is 1, so slice 1 follows; after slice 7 it is 8 and the chain ends.
    int next = static_cast<int>(sent.size());
    if (next <= 7) {
      sent.push_back(next);
      the<MessageCenter>().sendMessage(ImportMessage(next, the<DeviceState>().protocolVersion));
    }
  });
  // Recorded before sending, so the first notification already counts slice 0 and goes on with 1.
  sent.push_back(0);
  the<MessageCenter>().sendMessage(ImportMessage(0, the<DeviceState>().protocolVersion));
  scheduler.runAll();

  EXPECT_EQ(processor.importedSlices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  expectSameStoredModes(app(), device());
  expectSameMode(app().activeMode, device().activeMode);
  EXPECT_EQ(device().source, 6);
  EXPECT_TRUE(device().bluetoothSlave);
  EXPECT_EQ(device().savedModes, 0x3F);
  EXPECT_EQ(device().inputNames, app().inputNames);
  EXPECT_EQ(device().outputNames, app().outputNames);
}

TEST_P(SimulatedSessionTest, LinkLossMidTransferLeavesTheNextSessionClean) {
  connectAndLogIn();
  the<MessageCenter>().sendMessage(
      ImportMessage(0, the<DeviceState>().protocolVersion));  // about 150 chunks
  scheduler.advance(200);
  // Shows that the disconnection below really cuts a transfer; had the slice already been written,
  // the checks after it would prove nothing.
  EXPECT_TRUE(link().busy());
  link().disconnect();
  scheduler.runAll();
  EXPECT_FALSE(link().busy());
  EXPECT_FALSE(the<Device>().connected());
  EXPECT_TRUE(processor.importedSlices().empty());

  // The subscription outlives the connection, so the first session's verdicts are removed to leave
  // just those of the second login.
  verdicts.clear();
  connectAndLogIn();
  EXPECT_EQ(verdicts, (std::vector<int>{0, 1, 1}));
  // An edit that arrives shows that the interrupted import no longer holds up the writer.
  the<Volume>().setMaster(-11);
  scheduler.runAll();
  EXPECT_EQ(device().activeMode.masterVolume, -11);
}

// The parameter becomes the processor's protocol version and also the test's suffix, Version1 or
// Version2.
INSTANTIATE_TEST_SUITE_P(ProtocolVersions, SimulatedSessionTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Version" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace orlivo
