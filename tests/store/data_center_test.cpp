/*
 * Pins down how the store's working copy, its stored modes and its device-wide values relate.
 * Edits go into activeMode, a copy of the slot that activeModeIndex names, and reach the stored
 * modes only through saveModeTo or a selectMode with save. The tests first check the factory
 * defaults, then loading, saving and resetting, then activeModeWritten, which compares the copy
 * with its own slot. The last test feeds a parameter dump through the fixture and expects the
 * processor's modes to win. Each test reads the store from the fixture's context, so nothing
 * carries over between them.
 */
#include "app/store/data_center.h"

#include <gtest/gtest.h>

#include "app/store/factory_defaults.h"
#include "tests/support/core_fixture.h"
#include "tests/support/dump_builder.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using DataCenterTest = testkit::CoreTest;

// Collects, in ascending order, the outputs that take this input at 100 percent, so callers can
// compare with a sorted list. A share other than 0 or 100 fails the test here but does not stop
// the loop.
std::vector<int> outputsFedBy(const ModeModel& mode, int group, int input) {
  std::vector<int> outputs;
  for (int o = 0; o < kOutputCount; ++o) {
    if (mode.routes(group)[input][o] == 100) {
      outputs.push_back(o);
    } else {
      EXPECT_EQ(mode.routes(group)[input][o], 0);
    }
  }
  return outputs;
}

TEST_F(DataCenterTest, FactoryModeFollowsTheBandAndRoutingTables) {
  ModeModel mode;
  for (int o = 0; o < kOutputCount; ++o) {
    EXPECT_EQ(mode.eqBands[o][29].frequency, 6800);
    EXPECT_EQ(mode.eqBands[o][29].qValue, 100);
    EXPECT_EQ(mode.eqBands[o][15].frequency, 565);
    EXPECT_EQ(mode.eqBands[o][15].qValue, 90);
    EXPECT_EQ(mode.eqBands[o][0].frequency, 20);
    EXPECT_EQ(mode.eqBands[o][35].frequency, 20000);
    EXPECT_EQ(mode.eqBands[o][35].qValue, 70);
    // Both corner frequencies sit at the ends of the band with slope 0.
    EXPECT_EQ(mode.crossOvers[o], (CrossOverModel{20, 0, 20000, 0}));
  }
  EXPECT_EQ(outputsFedBy(mode, kHighLevelGroup, 0), (std::vector<int>{0, 4, 6, 12, 14}));
  for (int input = 6; input < kHighLevelInputCount; ++input) {
    EXPECT_TRUE(outputsFedBy(mode, kHighLevelGroup, input).empty()) << input;
  }
  EXPECT_EQ(outputsFedBy(mode, kLowLevelGroup, 3), (std::vector<int>{3, 11, 15}));
  EXPECT_EQ(outputsFedBy(mode, kDigitalGroup, 1), (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15}));
  EXPECT_EQ(outputsFedBy(mode, kMixGroup, 0), (std::vector<int>{0, 6, 8, 10, 12, 14}));
  EXPECT_EQ(mode.mixSources, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(mode.frequencyMix, (std::array<int, 3>{0, 50, 50}));
  EXPECT_EQ(mode.noiseGates[2], (NoiseModel{0, -65, 10, false}));
}

TEST_F(DataCenterTest, EditsOfTheWorkingCopyStayOutOfTheStoredModes) {
  DataCenter& store = the<DataCenter>();
  store.modes[2].masterVolume = -12;
  store.selectMode(2);
  // Taken by value after the load and before the edits; a reference would compare the slot with
  // itself.
  const ModeModel stored = store.modes[2];
  // The edits reach a band, a route, an input and a plain number, so a member shared with the
  // stored slot would show up in the comparison below.
  store.activeMode.eqBands[3][7].gain = 450;
  store.activeMode.highLevelRoutes[2][5] = 80;
  store.activeMode.mixInputs[1].phase = 1;
  store.activeMode.masterVolume = 4;
  EXPECT_EQ(store.modes[2], stored) << "the selected mode is loaded as a copy";
  for (int m : {0, 1, 3, 4, 5}) {
    EXPECT_EQ(store.modes[m], ModeModel()) << m;
  }
  EXPECT_EQ(store.activeMode.eqBands[3][7].gain, 450);
}

TEST_F(DataCenterTest, SelectModeWithSaveKeepsTheEditsWithoutSaveDropsThem) {
  DataCenter& store = the<DataCenter>();
  store.modes[2].masterVolume = -12;
  store.activeMode.masterVolume = 3;
  // The working copy has to be saved under the old index before the new mode is loaded: 3 goes
  // into slot 0, then -12 comes in from slot 2.
  store.selectMode(2, true);
  EXPECT_EQ(store.modes[0].masterVolume, 3);
  EXPECT_EQ(store.activeMode.masterVolume, -12);
  EXPECT_EQ(store.activeModeIndex, 2);

  store.activeMode.masterVolume = 5;
  // Without save the 5 is dropped, so slot 2 keeps -12 and the working copy gets back the 3 stored
  // by the first switch.
  store.selectMode(0);
  EXPECT_EQ(store.modes[2].masterVolume, -12) << "edits without save are discarded";
  EXPECT_EQ(store.activeMode.masterVolume, 3);
}

TEST_F(DataCenterTest, SaveModeToStoresACopyAndKeepsTheActiveIndex) {
  DataCenter& store = the<DataCenter>();
  store.activeMode.delays[4] = 250;
  store.saveModeTo(3);
  // Changed after the save, so the 250 expected below can only come from a separate copy.
  store.activeMode.delays[4] = 0;
  EXPECT_EQ(store.modes[3].delays[4], 250);
  EXPECT_EQ(store.activeModeIndex, 0);
}

TEST_F(DataCenterTest, ResetRestoresTuningButKeepsDeviceWideValues) {
  DataCenter& store = the<DataCenter>();
  for (ModeModel& mode : store.modes) {
    mode.eqBands[0][0].gain = 300;
  }
  // Loading slot 4 gives the working copy the changed gain as well, and leaves an index that reset
  // has to bring back to 0.
  store.selectMode(4);
  store.activeMode.phases[1] = 1;
  // Of the values outside the modes, source and mutes go back to 0 on reset; the names, masks,
  // saved modes, solos and Bluetooth role set below survive it.
  store.source = 3;
  store.mutes[7] = 1;
  store.inputNames[0] = "Front";
  store.masks[1] = 0x00FF;
  store.savedModes = 0x15;
  store.solos[2] = true;
  store.bluetoothSlave = true;

  store.reset();

  for (const ModeModel& mode : store.modes) {
    EXPECT_EQ(mode, ModeModel());
  }
  EXPECT_EQ(store.activeMode, ModeModel());
  EXPECT_EQ(store.activeModeIndex, 0);
  EXPECT_EQ(store.source, 0);
  EXPECT_EQ(store.mutes[7], 0);
  EXPECT_EQ(store.inputNames[0], "Front");
  EXPECT_EQ(store.masks[1], 0x00FF);
  EXPECT_EQ(store.savedModes, 0x15);
  EXPECT_TRUE(store.solos[2]);
  EXPECT_TRUE(store.bluetoothSlave);
}

TEST_F(DataCenterTest, FreshStoreIsUsableOffline) {
  const DataCenter& store = the<DataCenter>();
  EXPECT_EQ(store.activeModeIndex, 0);
  // Bit 0 stands for mode index 0, which the message counts as mode 1.
  EXPECT_EQ(store.savedModes & 1, 1) << "mode 1 holds the factory tuning";
  EXPECT_EQ(store.eqBandCount, 36);
  EXPECT_EQ(store.eqValidNumbers[15], 36);
  EXPECT_EQ(store.masks[5], 0xFFFF);
}

// The written state compares the working copy with its own slot: a value set back by hand counts as
// written, the same value stored into another slot does not, and device-wide values never count.
TEST_F(DataCenterTest, WrittenWhileTheWorkingCopyEqualsItsOwnStoredMode) {
  DataCenter& store = the<DataCenter>();
  store.modes[1].eqBands[4][9].gain = -300;
  store.selectMode(1);
  ASSERT_TRUE(store.activeModeWritten());

  store.activeMode.eqBands[4][9].gain = 150;
  EXPECT_FALSE(store.activeModeWritten());
  store.activeMode.eqBands[4][9].gain = -300;
  EXPECT_TRUE(store.activeModeWritten()) << "back to the stored values is written again";

  store.activeMode.mixInputs[5].phase = 1;
  EXPECT_FALSE(store.activeModeWritten()) << "the last record of the mode counts too";
  // Slot 4 now equals the working copy, but the active index is still 1 and slot 1 still lacks the
  // phase change.
  store.saveModeTo(4);
  EXPECT_FALSE(store.activeModeWritten()) << "stored into another slot, not its own";
  store.saveModeTo(1);
  EXPECT_TRUE(store.activeModeWritten());

  store.source = 5;
  store.mutes[2] = 1;
  store.outputNames[0] = "Sub";
  store.bluetoothSlave = true;
  EXPECT_TRUE(store.activeModeWritten()) << "device-wide values are no part of a memory mode";
}

TEST_F(DataCenterTest, AModeSwitchWithSaveLeavesBothModesWritten) {
  DataCenter& store = the<DataCenter>();
  store.modes[3].delays[0] = 400;
  store.activeMode.delays[0] = 25;
  ASSERT_FALSE(store.activeModeWritten());

  // Stores the 25 in slot 0 and then loads slot 3 with its 400, so both slots match what was last
  // edited or loaded.
  store.selectMode(3, /*save=*/true);
  EXPECT_TRUE(store.activeModeWritten());
  store.activeMode.delays[0] = 0;
  store.selectMode(0, /*save=*/false);
  EXPECT_TRUE(store.activeModeWritten()) << "discarded edits leave nothing unwritten";
  EXPECT_EQ(store.activeMode.delays[0], 25) << "the first switch stored mode 1's edit";
}

// A dump replaces the working copy with the processor's current mode, whatever was edited
// before; the processor's stored modes decide, not the application's.
TEST_F(DataCenterTest, AParameterDumpLeavesTheWorkingCopyAsTheProcessorStoredIt) {
  DataCenter& store = the<DataCenter>();
  store.activeMode.outputVolumes[3] = -500;
  ASSERT_FALSE(store.activeModeWritten());

  DataCenter sent = testkit::variedStore(3);
  sent.activeModeIndex = 4;
  // The dump is laid out for the protocol version held in this context's own DeviceState.
  receive(testkit::DumpBuilder(sent, the<DeviceState>()).frame());
  // Has to hold before the next line compares against slot 4 of the sent store.
  ASSERT_EQ(store.activeModeIndex, 4);
  EXPECT_EQ(store.activeMode.outputVolumes, sent.modes[4].outputVolumes);
  EXPECT_TRUE(store.activeModeWritten());
}

}  // namespace
}  // namespace orlivo
