/*
 * Drives a simulated sound processor with the frames a client would send, then checks the frames
 * it answers with and the memory it keeps. Tests that change parameters log in first, because such
 * messages have no effect until the password is accepted, and then read processor.memory(), which
 * refers to the live state rather than a snapshot. Three byte layouts are pinned down: short
 * parameter messages, import slices built by hand at fixed offsets, and the complete dump in
 * protocol versions 1 and 2. The closing tests cover the state file that carries tunings from one
 * processor to the next and the parsing of command line options.
 */
#include "simulator/virtual_processor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/platform/bytes.h"
#include "tests/simulator/app_frames.h"

namespace orlivo {
namespace {

using testkit::appFrame;
using testkit::authenticate;
using testkit::v2AppFrame;

// Opens a handshake. It may also be sent on a session that is already logged in: the processor
// asks for the password again and, once that is accepted, sends a new dump.
const Bytes kInit = testkit::initFrame();

// A processor whose output frames are collected.
class VirtualProcessorTest : public ::testing::Test {
 protected:
  // Both callbacks hold a pointer to the fixture and append to its vectors while receive() runs,
  // so a test can look at out right after the call. The default argument lets plain TEST_F cases
  // use standard settings, while derived fixtures pass their own hardware description.
  explicit VirtualProcessorTest(ProcessorSettings settings = {})
      : processor(std::move(settings), [this](const std::string& line) { lines.push_back(line); }) {
    processor.setOutput([this](const Bytes& frame) { out.push_back(frame); });
  }

  // Completes the handshake and then drops its answers, the dump among them, so that out holds
  // nothing but the reactions to what the test sends next.
  void login() {
    processor.receive(kInit);
    processor.receive(authenticate(ProcessorSettings::kDefaultPassword));
    out.clear();
  }

  // Hex text makes a failed comparison print readable frames instead of lists of byte values.
  std::vector<std::string> outHex() const {
    std::vector<std::string> hex;
    for (const Bytes& f : out) {
      hex.push_back(toHex(f));
    }
    return hex;
  }

  VirtualProcessor processor;
  std::vector<Bytes> out;
  std::vector<std::string> lines;
};

// In these answers the fourth byte carries the verdict: 01 asks for the password and 02 refuses
// it. The accepted case in the next test has 00 in the same place.
TEST_F(VirtualProcessorTest, AsksForThePasswordOnInitAndRefusesAWrongOne) {
  processor.receive(kInit);
  processor.receive(authenticate(123457));
  EXPECT_EQ(outHex(), (std::vector<std::string>{"eff60301000001", "eff60302000002"}));
  EXPECT_FALSE(processor.authenticated());
}

// The request for the password is cleared away first, which leaves four frames in a fixed order:
// acceptance, identity, reserve names, dump.
TEST_F(VirtualProcessorTest, RightPasswordAnswersIdentityThenTheDump) {
  processor.receive(kInit);
  out.clear();
  processor.receive(authenticate(123456));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(toHex(out[0]), "eff60300000000");
  // Device message: version 2, two unused bytes, the model text from payload offset 3.
  ASSERT_EQ(out[1].size(), 68u);
  // The payload of this frame starts at index 3, so the version sits there and payload offset 3,
  // the model text, is index 6.
  EXPECT_EQ(out[1][1], 0x09);
  EXPECT_EQ(out[1][3], 2);
  EXPECT_EQ(std::string(out[1].begin() + 6, out[1].begin() + 14), "OV-DSP16");
  EXPECT_EQ(out[2][1], 0xFE);
  EXPECT_EQ(out[2].size(), 64u);
  // The dump: v2 frame of 18495 payload bytes, L = 18496 = 0x4840, header checksum 0x82.
  ASSERT_EQ(out[3].size(), 18500u);
  // A v2 frame is FA, a two-byte L, a header checksum, the payload and one closing checksum byte.
  // L counts the payload plus that last byte, hence 18495 + 1, and the whole frame is 18495 + 5 =
  // 18500 bytes. The header checksum is the low byte of FA + 48 + 40 = 0x182. The two bytes after
  // it already belong to the payload, the second being the version.
  EXPECT_EQ(toHex(Bytes(out[3].begin(), out[3].begin() + 6)), "fa4840820002");
  EXPECT_TRUE(processor.authenticated());
}

// The same message sets the volume to -10 in the Master case below, so the unchanged 0 comes from
// the missing login and not from a malformed frame. No refusal is sent either.
TEST_F(VirtualProcessorTest, IgnoresParametersBeforeAuthentication) {
  processor.receive(appFrame(0x07, {0xF6}));
  EXPECT_EQ(processor.memory().activeMode.masterVolume, 0);
  EXPECT_TRUE(out.empty());
}

// One message and the condition it must make true. The name becomes part of the generated test
// name, so it has to be unique and made of letters and digits.
struct ParameterCase {
  const char* name;
  int code;
  Bytes payload;
  std::function<bool(const DataCenter&)> applied;
};

// Outputs 6 and 7 may use no band at all, to show the band limit.
ProcessorSettings withoutBandsOnPair3() {
  ProcessorSettings settings;
  // Limits are kept per pair of outputs: output 7 belongs to pair 7 / 2 = 3. The case
  // GainBeyondTheBandLimitStaysOutOfUse depends on this zero.
  settings.eqValidNumbers[3] = 0;
  return settings;
}

class VirtualProcessorParameterTest : public VirtualProcessorTest,
                                      public ::testing::WithParamInterface<ParameterCase> {
 protected:
  VirtualProcessorParameterTest() : VirtualProcessorTest(withoutBandsOnPair3()) {}
};

// The condition is checked before the message as well, so a case whose expected values equal the
// defaults fails instead of passing without proof. The processor must also stay silent: a
// parameter message gets no answer.
TEST_P(VirtualProcessorParameterTest, AppliesTheMessageToTheLiveState) {
  login();
  const ParameterCase& c = GetParam();
  EXPECT_FALSE(c.applied(processor.memory())) << "case already true before the message";
  processor.receive(appFrame(c.code, c.payload));
  EXPECT_TRUE(c.applied(processor.memory()));
  EXPECT_TRUE(out.empty());
}

// Builds the payload for all 36 bands of one output: the band values in order, then a 40-bit mask
// of the bands in use. The callback must append exactly width bytes per call, which the size check
// confirms, for example 36 * 2 + 5 = 77 for gains.
Bytes equalizerChannel(const std::function<void(Bytes&, int)>& value, int width) {
  Bytes payload;
  for (int band = 0; band < 36; ++band) {
    value(payload, band);
  }
  // Bands 0 and 35 in use.
  Bytes mask{0x08, 0x00, 0x00, 0x00, 0x01};
  // The mask is big-endian with band 0 in the lowest bit of the last byte. The 08 in the first
  // byte is therefore bit 32 + 3 = 35.
  payload.insert(payload.end(), mask.begin(), mask.end());
  EXPECT_EQ(payload.size(), static_cast<std::size_t>(36 * width + 5));
  return payload;
}

// Several codes carry the output in their low digit: 0x13 is the volume of output 3, 0x2F the
// delay of output 15, 0x35 the phase of output 5. Volume bytes are signed quarter dB while the
// model holds hundredths: 0xD7 is -41, and -41 * 25 = -1025. Wider numbers are sent high byte
// first, so 03 E8 is 1000.
INSTANTIATE_TEST_SUITE_P(
    Messages, VirtualProcessorParameterTest,
    ::testing::Values(
        ParameterCase{"Volume",
                      0x13,
                      {0xD7},
                      [](const DataCenter& m) { return m.activeMode.outputVolumes[3] == -1025; }},
        ParameterCase{"Delay",
                      0x2F,
                      {0x03, 0xE8},
                      [](const DataCenter& m) { return m.activeMode.delays[15] == 1000; }},
        ParameterCase{
            "Phase", 0x35, {0x01}, [](const DataCenter& m) { return m.activeMode.phases[5] == 1; }},
        ParameterCase{"Gain",
                      0xE0,
                      {0x00, 0x05, 0xFD, 0xA8},
                      [](const DataCenter& m) {
                        // Here the output and band are payload bytes, and the gain is a signed
                        // 16-bit number already in hundredths of a dB: FD A8 is -600. Setting a
                        // gain also puts the band in use.
                        return m.activeMode.eqBands[0][5].gain == -600 &&
                               m.activeMode.eqBands[0][5].active == 1;
                      }},
        ParameterCase{"GainBeyondTheBandLimitStaysOutOfUse",
                      0xE0,
                      {0x07, 0x05, 0x00, 0x64},
                      [](const DataCenter& m) {
                        // The value is stored even though the pair allows no bands; just the
                        // active flag is held back.
                        return m.activeMode.eqBands[7][5].gain == 100 &&
                               m.activeMode.eqBands[7][5].active == 0;
                      }},
        ParameterCase{"QValue",
                      0xE1,
                      {0x02, 0x07, 0x2D},
                      [](const DataCenter& m) { return m.activeMode.eqBands[2][7].qValue == 45; }},
        ParameterCase{
            "Frequency",
            0xE2,
            {0x0F, 0x23, 0x3A, 0x98},
            [](const DataCenter& m) { return m.activeMode.eqBands[15][35].frequency == 15000; }},
        ParameterCase{"MixSlotRoute",
                      0x0D,
                      {0x02, 0x03, 0x04, 0xD0},
                      [](const DataCenter& m) {
                        // The last byte packs two things: the top bit is the phase of the whole
                        // input, the other seven are the level, so D0 is 80 + 50 hex, or phase 1
                        // and 80 %. The first byte picks the kind of input. Number 3 lands in mix
                        // row 1 here but in row 3 for the low-level case that follows, so the
                        // kinds do not share one numbering.
                        return m.activeMode.mixRoutes[1][4] == 80 &&
                               m.activeMode.mixInputs[1].phase == 1;
                      }},
        ParameterCase{"LowLevelRoute",
                      0x0D,
                      {0x01, 0x03, 0x00, 0x32},
                      [](const DataCenter& m) { return m.activeMode.lowLevelRoutes[3][0] == 50; }},
        ParameterCase{"Noise",
                      0x0E,
                      {0x22, 0xC4, 0x05, 0xB0, 0x0A, 0xBA, 0x14},
                      [](const DataCenter& m) {
                        const auto& g = m.activeMode.noiseGates;
                        // The low three bits of the first byte switch gates 0 to 2 on and the next
                        // three put them in standby: 0x22 sets bit 1 (gate 1 on) and bit 5 (gate 2
                        // in standby). A signed value and a time follow for each gate, so C4 05
                        // gives gate 0 -60 and 5.
                        return g[1].on == 1 && g[2].standby && g[0].on == 0 && !g[0].standby &&
                               g[0].value == -60 && g[0].time == 5 && g[1].value == -80 &&
                               g[2].time == 20;
                      }},
        ParameterCase{"CrossOver",
                      0x51,
                      {0x04, 0x00, 0x50, 0xF4, 0x1F, 0x40, 0xE8},
                      [](const DataCenter& m) {
                        const CrossOverModel& c = m.activeMode.crossOvers[4];
                        // After the output number come two groups of a 16-bit frequency and a
                        // signed slope, the high-pass first: 00 50 F4 is 80 and -12, 1F 40 E8 is
                        // 8000 and -24.
                        return c.highFrequency == 80 && c.highSlope == -12 &&
                               c.lowFrequency == 8000 && c.lowSlope == -24;
                      }},
        ParameterCase{"EqualizerGains", 0x41,
                      equalizerChannel(
                          [](Bytes& p, int band) {
                            // Band 2 alone gets a gain, FF 38 = -200, while the mask names bands 0
                            // and 35. A value that slipped by a band or a mask read from the wrong
                            // end would therefore show.
                            p.push_back(band == 2 ? 0xFF : 0x00);
                            p.push_back(band == 2 ? 0x38 : 0x00);
                          },
                          2),
                      [](const DataCenter& m) {
                        const auto& bands = m.activeMode.eqBands[1];
                        return bands[2].gain == -200 && bands[0].active == 1 &&
                               bands[35].active == 1 && bands[1].active == 0;
                      }},
        ParameterCase{"EqualizerQValues", 0x72,
                      equalizerChannel([](Bytes& p, int band) { p.push_back(band + 10); }, 1),
                      [](const DataCenter& m) {
                        // The values run from 10 to 45, so the last band proves that all 36 were
                        // read in order and that the mask begins right behind them.
                        return m.activeMode.eqBands[2][35].qValue == 45 &&
                               m.activeMode.eqBands[2][35].active == 1;
                      }},
        ParameterCase{
            "EqualizerFrequencies", 0x8E,
            equalizerChannel(
                [](Bytes& p, int band) {
                  // Each band gets its index plus one, so band 9 must read 10. Code 0x8E addresses
                  // output 14.
                  p.push_back(0x00);
                  p.push_back(static_cast<std::uint8_t>(band + 1));
                },
                2),
            [](const DataCenter& m) { return m.activeMode.eqBands[14][9].frequency == 10; }},
        ParameterCase{"Master",
                      0x07,
                      {0xF6},
                      [](const DataCenter& m) { return m.activeMode.masterVolume == -10; }},
        ParameterCase{
            "Mute", 0x03, {0x09, 0x01}, [](const DataCenter& m) { return m.mutes[9] == 1; }},
        ParameterCase{"Source", 0x05, {0x06}, [](const DataCenter& m) { return m.source == 6; }},
        ParameterCase{"FrequencyMix",
                      0xF2,
                      {0x01, 0x28, 0xFF},
                      [](const DataCenter& m) {
                        // These bytes are unsigned: FF stays 255, unlike the volume bytes, where
                        // it would be negative.
                        return m.activeMode.frequencyMix == std::array<int, 3>{1, 40, 255};
                      }},
        ParameterCase{"MixMask",
                      0xF8,
                      {0x07, 0xFF, 0x02, 0x03, 0x04, 0x05},
                      [](const DataCenter& m) {
                        // Each byte belongs to the mix slot at its position. FF must come through
                        // as 255 and not as -1.
                        return m.activeMode.mixSources[0] == 7 && m.activeMode.mixSources[1] == 255;
                      }},
        ParameterCase{"Rename",
                      0xF4,
                      {0x01, 0x02, 0x53, 0x55, 0x42, 0, 0, 0, 0, 0, 0, 0},
                      [](const DataCenter& m) { return m.outputNames[2] == "SUB"; }},
        ParameterCase{
            "BluetoothSlave", 0xF5, {0x01}, [](const DataCenter& m) { return m.bluetoothSlave; }},
        ParameterCase{
            "Reserve2", 0xFB, {0x01}, [](const DataCenter& m) { return m.reserveFlags[1]; }}),
    [](const ::testing::TestParamInfo<ParameterCase>& info) { return info.param.name; });

// Each message breaks a limit by the smallest step, such as channel 16 where 15 is the last, or is
// cut short. Comparing the whole memory also catches a write that landed in a neighbouring field.
TEST_F(VirtualProcessorTest, RejectsAddressesOutOfRange) {
  login();
  // This has to be a copy. A reference would follow the live state and compare equal to itself.
  const DataCenter before = processor.memory();
  processor.receive(appFrame(0xE0, {0x10, 0x05, 0x00, 0x10}));  // channel 16
  processor.receive(appFrame(0xE1, {0x00, 0x24, 0x10}));        // band 36
  processor.receive(appFrame(0x0D, {0x00, 0x10, 0x00, 0x10}));  // high-level input 16
  processor.receive(appFrame(0xF3, {0x06}));                    // slot 6
  processor.receive(appFrame(0xE0, {0x00, 0x05}));              // payload too short
  EXPECT_EQ(processor.memory(), before);
}

// Three frames, the middle one damaged, arrive behind two stray bytes. The volume and the delay
// must be applied and the source must stay 0, which shows that a dropped frame does not swallow
// the one after it.
TEST_F(VirtualProcessorTest, ReassemblesFramesAcrossChunksAndSkipsNoise) {
  login();
  Bytes stream{0x00, 0x13};  // noise before the first frame
  Bytes master = appFrame(0x07, {0xFB});
  Bytes broken = appFrame(0x05, {0x03});
  broken.back() ^= 0xFF;  // bad checksum: dropped
  Bytes delay = appFrame(0x20, {0x01, 0x2C});
  for (const Bytes* f : {&master, &broken, &delay}) {
    stream.insert(stream.end(), f->begin(), f->end());
  }
  // One byte per call is the hardest split: no call ever holds a complete frame, so the processor
  // has to keep partial input between calls.
  for (std::uint8_t b : stream) {
    processor.receive(Bytes{b});
  }
  EXPECT_EQ(processor.memory().activeMode.masterVolume, -5);
  EXPECT_EQ(processor.memory().source, 0);
  EXPECT_EQ(processor.memory().activeMode.delays[0], 300);
}

// Saving copies the live mode into slot 4 and sets bit 4 (0x10) of savedModes, but mode 0 goes on
// playing. That is why the later volume of 2 belongs to mode 0 and is found in slot 0 after the
// switch, while the 3 saved earlier becomes live.
TEST_F(VirtualProcessorTest, SaveStoresTheLiveModeAndSwitchKeepsEdits) {
  login();
  processor.receive(appFrame(0x07, {0x03}));
  processor.receive(appFrame(0xF3, {0x04}));
  EXPECT_EQ(processor.memory().modes[4].masterVolume, 3);
  EXPECT_EQ(processor.memory().savedModes & 0x10, 0x10);
  EXPECT_EQ(processor.memory().activeModeIndex, 0);
  // Switching writes the live mode back into its slot first.
  processor.receive(appFrame(0x07, {0x02}));
  processor.receive(appFrame(0x01, {0x04}));
  EXPECT_EQ(processor.memory().modes[0].masterVolume, 2);
  EXPECT_EQ(processor.memory().activeModeIndex, 4);
  EXPECT_EQ(processor.memory().activeMode.masterVolume, 3);
}

// Slot 2 and the live mode both hold a volume of 3 before the reset, so either one left uncleared
// would differ from a fresh ModeModel. The dump is the single answer: no new handshake is needed
// to receive it.
TEST_F(VirtualProcessorTest, FactoryResetRestoresDefaultsAndSendsANewDump) {
  login();
  processor.receive(appFrame(0x07, {0x03}));
  processor.receive(appFrame(0xF3, {0x02}));
  processor.receive(appFrame(0x0F, {0x00}));
  EXPECT_EQ(processor.memory().modes[2], ModeModel());
  EXPECT_EQ(processor.memory().activeMode, ModeModel());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), 18500u);
}

// After the connection is lost the former password is refused. The right one may follow directly
// on the same connection, without another init frame.
TEST_F(VirtualProcessorTest, PasswordChangeTakesEffectOnTheNextConnection) {
  login();
  processor.receive(appFrame(0xF1, {0x00, 0x0F, 0x42, 0x3F}));  // 999999
  processor.connectionLost();
  processor.receive(kInit);
  processor.receive(authenticate(123456));
  EXPECT_FALSE(processor.authenticated());
  processor.receive(authenticate(999999));
  EXPECT_TRUE(processor.authenticated());
}

// A mode slice of protocol version 2 written by hand at the offsets of the slice table.
Bytes handMadeModeSlice(int k) {
  // The slice is a version byte followed by a mode block laid out as in the version 2 dump, 1 +
  // 3018 bytes. Offsets here are thus one higher than in the dump test: gains start at 242 here
  // and at 241 there.
  Bytes p(3019, 0);
  p[0] = 2;
  p[1] = static_cast<std::uint8_t>(k);
  p[2 + 3] = 0xD7;        // output 3 level: -41 quarter dB
  p[18 + 2 * 15] = 0x03;  // output 15 delay 0x03E8
  p[18 + 2 * 15 + 1] = 0xE8;
  // Five mask bytes per output, in the same bit order as in equalizerChannel().
  p[66 + 5 * 1] = 0x08;  // output 1 band mask: bands 35 and 0
  p[66 + 5 * 1 + 4] = 0x01;
  p[146 + 6 * 2] = 0x00;  // output 2 high-pass 80 Hz, -12
  p[146 + 6 * 2 + 1] = 0x50;
  p[146 + 6 * 2 + 2] = 0xF4;
  // Slices carry gains as quarter dB in one byte, unlike the 16-bit hundredths of the parameter
  // messages. 48 * 25 gives the 1200 expected after the import.
  p[242 + 36 * 0 + 7] = 0x30;  // output 0 band 7 gain: 48 quarter dB
  p[818 + 36 * 0 + 7] = 0x5A;  // Q 9.0
  p[1394 + 2 * 7] = 0x01;      // 400 Hz
  p[1394 + 2 * 7 + 1] = 0x90;
  p[2550] = 0xFD;  // master -3 dB
  // 0xE4 is the phase bit 0x80 plus 0x64 = 100.
  p[2555] = 0xE4;  // high-level row 0: inverted, 100 % to output 0
  for (int o = 1; o < 16; ++o) {
    p[2555 + o] = 0x80;  // the row's phase bit rides on every byte
  }
  // Bit 0 switches gate 0 on and bit 3 is its standby flag, as in the noise message.
  p[2907] = 0x09;                // gate 0 on and in standby
  p[2917] = 0x0B;                // mix slot 0 fed by input 11
  // Mix routes form six rows of 16 outputs from 2923, so row 5, output 15 is the last byte of the
  // slice, 2923 + 95 = 3018.
  p[2923 + 16 * 5 + 15] = 0x46;  // mix slot 5 -> output 15 at 70 %
  return p;
}

// Sends a mode slice and then the device slice, and checks each field at the far end of its
// conversion. The acknowledgement is a v2 frame with the payload 01 03, where 03 repeats the slice
// index; its L is 3 and the closing 04 is the sum of the payload.
TEST_F(VirtualProcessorTest, TakesAndAcknowledgesImportSlices) {
  login();
  processor.receive(v2AppFrame(handMadeModeSlice(3)));
  ASSERT_EQ(outHex(), std::vector<std::string>{"fa0003fd0103"
                                               "04"});
  const ModeModel& m = processor.memory().modes[3];
  EXPECT_EQ(m.outputVolumes[3], -1025);
  EXPECT_EQ(m.delays[15], 1000);
  EXPECT_EQ(m.eqBands[1][0].active, 1);
  EXPECT_EQ(m.eqBands[1][35].active, 1);
  EXPECT_EQ(m.eqBands[1][1].active, 0);
  EXPECT_EQ(m.crossOvers[2].highFrequency, 80);
  EXPECT_EQ(m.crossOvers[2].highSlope, -12);
  EXPECT_EQ(m.eqBands[0][7].gain, 1200);
  EXPECT_EQ(m.eqBands[0][7].qValue, 90);
  EXPECT_EQ(m.eqBands[0][7].frequency, 400);
  EXPECT_EQ(m.masterVolume, -3);
  EXPECT_EQ(m.highLevelRoutes[0][0], 100);
  EXPECT_EQ(m.highLevelInputs[0].phase, 1);
  EXPECT_EQ(m.noiseGates[0].on, 1);
  EXPECT_TRUE(m.noiseGates[0].standby);
  EXPECT_EQ(m.mixSources[0], 11);
  EXPECT_EQ(m.mixRoutes[5][15], 70);
  // Mode 3 is not playing: the live mode is untouched.
  EXPECT_EQ(processor.memory().activeMode.masterVolume, 0);

  // The device slice has index 6, following modes 0 to 5. Names take ten bytes each, 16 inputs
  // from offset 5 and 16 outputs from 165, which ends at exactly 325. Unused name bytes are zero
  // and must not show up in the string.
  Bytes device(325, 0);
  device[0] = 2;
  device[1] = 6;
  device[2] = 5;     // source
  device[3] = 1;     // Bluetooth slave
  device[4] = 0x2B;  // saved modes
  device[5 + 10 * 15] = 'T';
  device[165 + 10 * 1] = 0xE4;  // 低 in UTF-8
  device[165 + 10 * 1 + 1] = 0xBD;
  device[165 + 10 * 1 + 2] = 0x8E;
  out.clear();
  processor.receive(v2AppFrame(device));
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(processor.memory().source, 5);
  EXPECT_TRUE(processor.memory().bluetoothSlave);
  EXPECT_EQ(processor.memory().savedModes, 0x2B);
  EXPECT_EQ(processor.memory().inputNames[15], "T");
  EXPECT_EQ(processor.memory().outputNames[1], "低");
  // Both slices are recorded under their own index, the device slice among the modes.
  EXPECT_EQ(processor.importedSlices(), (std::vector<int>{3, 6}));
}

// The slice is cut before it is framed, so the frame matches its shorter payload and the refusal
// has to come from the length check on the slice. Nothing may be stored in part: mode 1 stays at
// its defaults.
TEST_F(VirtualProcessorTest, RejectsAShortSliceWithoutAcknowledging) {
  login();
  Bytes slice = handMadeModeSlice(1);
  slice.resize(2000);
  processor.receive(v2AppFrame(slice));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(processor.memory().modes[1], ModeModel());
}

// Low-level input 3 missing from the processor's hardware.
ProcessorSettings withoutLowLevelInput3() {
  ProcessorSettings settings;
  // Bits 0 to 2 mark low-level inputs 0 to 2 as present; bit 3 is clear.
  settings.masks[2] = 0x0007;
  return settings;
}

class VirtualProcessorAbsentInputTest : public VirtualProcessorTest {
 protected:
  VirtualProcessorAbsentInputTest() : VirtualProcessorTest(withoutLowLevelInput3()) {}
};

// Mode 0 is playing, so the import has to reach both its slot and the live mode, and both are
// checked. Row 2, whose input is present, is the control: its 40 % must arrive while the 50 % of
// row 3 is discarded.
TEST_F(VirtualProcessorAbsentInputTest, AnImportedModeKeepsAnAbsentInputAbsent) {
  login();
  // Slices carry every input like a present one: row 3 of the low-level routing at 50 %.
  Bytes slice = handMadeModeSlice(0);
  slice[2811 + 16 * 3 + 4] = 0x32;
  slice[2811 + 16 * 2 + 4] = 0x28;
  processor.receive(v2AppFrame(slice));
  ASSERT_EQ(processor.importedSlices(), std::vector<int>{0});
  for (const ModeModel* mode : {&processor.memory().modes[0], &processor.memory().activeMode}) {
    EXPECT_EQ(mode->lowLevelInputs[3].unavailable, 1);
    EXPECT_EQ(mode->lowLevelRoutes[3][4], 0);
    EXPECT_EQ(mode->lowLevelInputs[2].unavailable, 0);
    EXPECT_EQ(mode->lowLevelRoutes[2][4], 40);
  }
  // The next dump reports the input absent (route bytes 255), as before the import.
  out.clear();
  processor.receive(kInit);
  processor.receive(authenticate(123456));
  ASSERT_EQ(out.size(), 5u);
  // Skips the 4 header bytes, the 62 payload bytes ahead of the mode blocks, and then 2810 bytes
  // of block 0 to the low-level rows. The slice above used 2811 because of its leading version
  // byte.
  const std::size_t lowLevelRow3 = 4 + 62 + 2810 + 16 * 3;
  EXPECT_EQ(out.back()[lowLevelRow3], 0xFF);
}

// The dump written by the processor, checked at the offsets of the dump table.
struct DumpCase {
  // Sizes that depend on the protocol version. The payload is 62 bytes, six mode blocks and a tail
  // whose last byte is the current mode: for version 1, 62 + 6 * 2916 + 324 = 17882. Version 2
  // blocks are 102 bytes longer, room for 6 mix sources and 6 * 16 mix routes.
  int version;
  std::size_t payloadBytes;
  std::size_t modeBlockBytes;
  std::size_t currentModeOffset;  // in the tail
};

class VirtualProcessorDumpTest : public ::testing::TestWithParam<DumpCase> {};

// Plants a few distinctive values in memory before the handshake and looks for them in the dump.
// The edits go into the mode slots, because those are what the six blocks carry.
TEST_P(VirtualProcessorDumpTest, LaysTheDumpOutAsTheTableSays) {
  ProcessorSettings settings;
  settings.protocolVersion = GetParam().version;
  VirtualProcessor processor(settings);
  std::vector<Bytes> out;
  processor.setOutput([&](const Bytes& f) { out.push_back(f); });
  DataCenter& memory = processor.memory();
  memory.mutes[2] = 1;
  memory.modes[1].outputVolumes[0] = -250;
  memory.modes[5].eqBands[3][4].gain = 1200;
  memory.modes[0].highLevelInputs[1].phase = 1;
  memory.modes[0].highLevelRoutes[1][15] = 100;
  memory.inputNames[0] = "MAIN";
  memory.savedModes = 0x21;
  memory.modes[2].mixSources[3] = 9;
  processor.receive(kInit);
  processor.receive(authenticate(123456));
  ASSERT_EQ(out.size(), 5u);  // password needed, accepted, identity, reserve names, dump
  const Bytes& frame = out.back();
  ASSERT_EQ(frame.size(), GetParam().payloadBytes + 5);
  // A view into the last collected frame, past its 4 header bytes. It owns nothing, so out must
  // not change while p is in use.
  ByteView p(frame.data() + 4, GetParam().payloadBytes);
  const std::size_t block = GetParam().modeBlockBytes;
  const std::size_t tail = 62 + 6 * block;
  EXPECT_EQ(p[1], GetParam().version);
  EXPECT_EQ(p[3], 0x01);  // routing editable
  EXPECT_EQ(toHex(p.subspan(6, 7)), "07e80112091e00");
  EXPECT_EQ(p[21 + 2], 1);
  // -250 hundredths become -10 quarter dB, which is F6 as a signed byte.
  EXPECT_EQ(p[62 + block * 1 + 1], 0xF6);
  EXPECT_EQ(p[62 + block * 5 + 241 + 3 * 36 + 4], 0x30);
  EXPECT_EQ(p[62 + 2554 + 16 * 1 + 15], 0xE4);
  EXPECT_EQ(p[tail + 2], 0x21);
  EXPECT_EQ(std::string(p.begin() + tail + 3, p.begin() + tail + 7), "MAIN");
  EXPECT_EQ(p[tail + GetParam().currentModeOffset], 0);
  if (GetParam().version == 1) {
    EXPECT_EQ(toHex(p.subspan(37, 16)), std::string(32, '0'));
  } else {
    EXPECT_EQ(toHex(p.subspan(37, 4)), "ffffffff");
    // Mix sources exist in version 2 blocks alone; in version 1 the block ends at 2916, where they
    // would begin.
    EXPECT_EQ(p[62 + block * 2 + 2916 + 3], 9);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, VirtualProcessorDumpTest,
                         ::testing::Values(DumpCase{1, 17882, 2916, 323},
                                           DumpCase{2, 18495, 3018, 324}));

TEST(VirtualProcessorMemory, RemembersItsTuningsInTheStateFile) {
  std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / "orlivo-processor-memory.bin";
  // A file left by an earlier aborted run would otherwise supply the starting state.
  std::filesystem::remove(path);
  ProcessorSettings settings;
  settings.stateFile = path.string();
  {
    // The inner scope ends the first processor before the second one opens the same file. The
    // edits are saved into slot 2 with F3, since that slot is what gets compared afterwards. In
    // the F4 message a first byte of 0 selects input names, where the Rename case uses 1 for
    // outputs.
    VirtualProcessor first(settings);
    first.receive(kInit);
    first.receive(authenticate(123456));
    first.receive(appFrame(0x07, {0x04}));
    first.receive(appFrame(0xE0, {0x01, 0x02, 0x01, 0x2C}));
    first.receive(appFrame(0xF4, {0x00, 0x03, 'B', 'A', 'S', 'S', 0, 0, 0, 0, 0, 0}));
    first.receive(appFrame(0xF3, {0x02}));
    first.receive(appFrame(0xF1, {0x00, 0x01, 0xE2, 0x41}));  // 123457
  }
  VirtualProcessor second(settings);
  EXPECT_EQ(second.memory().modes[2].masterVolume, 4);
  EXPECT_EQ(second.memory().modes[2].eqBands[1][2].gain, 300);
  EXPECT_EQ(second.memory().inputNames[3], "BASS");
  EXPECT_TRUE(second.checkPassword(123457));
  std::filesystem::remove(path);
}

// A file with foreign content must lead to plain defaults and a message through the line callback,
// not to a failed start or half-read tunings.
TEST(VirtualProcessorMemory, IgnoresAFileThatIsNotItsOwn) {
  std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / "orlivo-processor-foreign.bin";
  {
    std::ofstream file(path, std::ios::binary);
    file << "not a memory file";
  }
  ProcessorSettings settings;
  settings.stateFile = path.string();
  std::vector<std::string> lines;
  VirtualProcessor processor(settings, [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(processor.memory().modes[0], ModeModel());
  EXPECT_TRUE(processor.checkPassword(123456));
  ASSERT_FALSE(lines.empty());
  std::filesystem::remove(path);
}

// A rejected value leaves its default in place and adds one problem, so two bad options count two.
// Passwords need six digits: 000042 is accepted as 42, while 12345 is too short and 12a456 is not
// a number. Values may follow as the next argument or after an equals sign, and an option at the
// end without its value is a problem too.
TEST(ProcessorSettings, ReadsItsCommandLineOptions) {
  struct Case {
    std::vector<std::string> args;
    std::uint32_t password;
    int version;
    std::string stateFile;
    std::size_t problems;
  };
  const std::vector<Case> cases = {
      {{}, 123456, 2, "", 0},
      {{"--simulator", "--simulator-password", "654321", "--simulator-protocol", "1"},
       654321,
       1,
       "",
       0},
      {{"--simulator-password=000042", "--simulator-state=demo.bin"}, 42, 2, "demo.bin", 0},
      {{"--simulator-password", "12345"}, 123456, 2, "", 1},
      {{"--simulator-password", "12a456", "--simulator-protocol", "3"}, 123456, 2, "", 2},
      {{"--simulator-protocol"}, 123456, 2, "", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    ProcessorSettings s = ProcessorSettings::fromArguments(c.args, &problems);
    EXPECT_EQ(s.password, c.password);
    EXPECT_EQ(s.protocolVersion, c.version);
    EXPECT_EQ(s.stateFile, c.stateFile);
    EXPECT_EQ(problems.size(), c.problems);
  }
}

}  // namespace
}  // namespace orlivo
