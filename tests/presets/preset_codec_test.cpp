/*
 * Pins the binary layout of a preset file and checks that decoding restores what encoding wrote.
 * Offsets are relative to a mode block or to the tail, which blockStart and kTailStart place in
 * the file. One table of cases sets fields, compares the bytes at a known offset and reads the
 * file back; another feeds damaged files and expects an error code, an offset and an unchanged
 * store. tunedStore supplies distinctive values for the round trip, the version 5 conversion and
 * the check that the working copy replaces the active block alone.
 */
#include "app/presets/preset_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/store/data_center.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using testkit::blockStart;
using testkit::kTailStart;

// The range is not checked: at + n must not exceed b.size(), or the iterators run past the end.
// Tests that slice a whole file therefore depend on its size being right.
Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
               b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

std::string hexAt(const Bytes& b, std::size_t at, std::size_t n) { return toHex(slice(b, at, n)); }

// A GoogleTest parameter name from a description.
std::string testName(const char* description) {
  std::string name;
  for (const char* p = description; *p != '\0'; ++p) {
    // GoogleTest rejects spaces and punctuation in parameter names, so "frequency-mix level"
    // becomes "frequency_mix_level". Descriptions that differ in punctuation alone would collide,
    // and names must be unique within a suite. The cast matters because isalnum is undefined for
    // negative char values.
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

class PresetCodecTest : public testkit::CoreTest {
 protected:
  DataCenter& store = the<DataCenter>();
};

TEST_F(PresetCodecTest, FactoryFileHasTheDocumentedBytes) {
  const Bytes file = PresetCodec::encode(DataCenter{});
  // A 22-byte header, six blocks of 3610 bytes and a 323-byte tail: 22 + 21660 + 323 = 22005. The
  // assertion stops the test before a shorter file could be sliced out of range.
  ASSERT_EQ(file.size(), 22005u);
  EXPECT_EQ(hexAt(file, 0, 6), "54554e455206");
  EXPECT_EQ(hexAt(file, 6, 16), "24242424242424242424242424242424");
  for (int m = 0; m < 6; ++m) {
    SCOPED_TRACE(m);
    const std::size_t b = blockStart(m);
    EXPECT_EQ(file[b], m);
    EXPECT_EQ(hexAt(file, b + 1, 97), std::string(194, '0'));    // levels, delays, polarities
    EXPECT_EQ(hexAt(file, b + 81, 80), std::string(160, '0'));   // no band in use
    // Six bytes per output: 0014 is 20 and 4e20 is 20000, high byte first, each followed by a
    // slope byte of 0. Sixteen outputs take 96 bytes, which leads to the first gain at 161 + 96 =
    // 257.
    EXPECT_EQ(hexAt(file, b + 161, 6), "0014004e2000");          // crossover of output 0
    EXPECT_EQ(hexAt(file, b + 257, 72), std::string(144, '0'));  // output 0 gains
    // Q row of output 0 follows the factory table: 90 for bands 15, 17, 21, 100 for 29, 30.
    Bytes q = slice(file, b + 329, 36);
    for (int band = 0; band < 36; ++band) {
      const int expected = (band == 15 || band == 17 || band == 21) ? 0x5A
                           : (band == 29 || band == 30)             ? 0x64
                                                                    : 0x46;
      EXPECT_EQ(q[band], expected) << band;
    }
    // An output's frequencies follow its 72 gain bytes and 36 Q bytes: 257 + 72 + 36 = 365. At two
    // bytes a band, these are 20, 25 and 31 Hz. One output thus takes 180 bytes, and sixteen of
    // them end at 257 + 2880 = 3137.
    EXPECT_EQ(hexAt(file, b + 365, 6), "00140019001f");
    EXPECT_EQ(hexAt(file, b + 365 + 70, 2), "4e20");  // band 35 at 20000 Hz
    // High-level input 0 feeds outputs 0, 4, 6, 12, 14; input 6 feeds nothing.
    EXPECT_EQ(hexAt(file, b + 3146, 16), "64000000640064000000000064006400");
    EXPECT_EQ(hexAt(file, b + 3146 + 6 * 16, 16), std::string(32, '0'));
    // Nine zero bytes from 3137 and then the start of the first route row pin the boundary at
    // 3146.
    EXPECT_EQ(hexAt(file, b + 3137, 13),
              "00000000"
              "00"
              "00000000"
              "64000000");
    EXPECT_EQ(hexAt(file, b + 3498, 6), "000102030405");           // mix sources
    // One flags byte, three gates of two bytes each (bf is -65 as a signed byte, 0a is 10), then
    // the three frequency-mix bytes starting at 3511.
    EXPECT_EQ(hexAt(file, b + 3504, 10), "00bf0abf0abf0a003232");  // gates, frequency mix
    EXPECT_EQ(hexAt(file, b + 3514, 16), "64000000000064006400640064006400");  // mix slot 0
  }
  EXPECT_EQ(hexAt(file, kTailStart, 3), "000001");  // source, slave, saved modes
  EXPECT_EQ(hexAt(file, kTailStart + 3, 320), std::string(640, '0'));
}

// One row of the layout table. set changes a factory store, hex is what must then stand at offset,
// and check looks at the store after the file has been decoded into it.
struct FieldCase {
  const char* name;
  std::function<void(DataCenter&)> set;
  std::size_t offset;  // in the file
  const char* hex;
  std::function<void(const DataCenter&)> check;  // after reading the file back
};

class PresetFieldTest : public PresetCodecTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PresetFieldTest, WrittenAsDocumentedAndReadBack) {
  const FieldCase& c = GetParam();
  DataCenter source;
  c.set(source);
  const Bytes file = PresetCodec::encode(source);
  // Two hex digits make a byte, so the expected text also sets how much is compared: "febb" covers
  // 2 bytes.
  const std::size_t n = std::string(c.hex).size() / 2;
  EXPECT_EQ(hexAt(file, c.offset, n), c.hex);
  ASSERT_TRUE(PresetCodec::decode(file, store).ok());
  c.check(store);
}

// Cases use mode 1 rather than mode 0, so that a wrong block stride shows up as well: 22 + 3610 =
// 3632.
const std::size_t kMode1 = blockStart(1);

// Negative numbers are stored in two's complement: a gain of -325 is 65536 - 325 = 65211, or febb,
// and a threshold of -65 is 256 - 65 = 191, or bf. A name field has 10 bytes, the tenth being zero
// in the cut case. Six Chinese characters need 18 bytes, and three fill 9; a fourth would need 12,
// so the cut falls after the third instead of splitting a character.
INSTANTIATE_TEST_SUITE_P(
    Fields, PresetFieldTest,
    ::testing::Values(
        FieldCase{"negative gain", [](DataCenter& d) { d.modes[1].eqBands[0][0].gain = -325; },
                  kMode1 + 257, "febb",
                  [](const DataCenter& d) { EXPECT_EQ(d.modes[1].eqBands[0][0].gain, -325); }},
        FieldCase{"gate threshold", [](DataCenter& d) { d.modes[1].noiseGates[0].value = -65; },
                  kMode1 + 3505, "bf",
                  [](const DataCenter& d) { EXPECT_EQ(d.modes[1].noiseGates[0].value, -65); }},
        FieldCase{"frequency-mix level 255 reads back unsigned",
                  [](DataCenter& d) {
                    // 255 is written as ff, the byte that would mean -1 in a signed field such as
                    // the gate threshold, so this field needs an unsigned read.
                    d.modes[1].frequencyMix = {1, 255, 40};
                  },
                  kMode1 + 3511, "01ff28",
                  [](const DataCenter& d) {
                    EXPECT_EQ(d.modes[1].frequencyMix, (std::array<int, 3>{1, 255, 40}));
                  }},
        FieldCase{"inverted input row",
                  [](DataCenter& d) {
                    // The top bit of each row byte carries the input's phase and the lower seven
                    // the level: 100 is 0x64, and with 0x80 added it becomes e4. Outputs with
                    // level 0 become 80.
                    d.modes[1].highLevelRoutes[2] = {100};
                    d.modes[1].highLevelInputs[2].phase = 1;
                  },
                  kMode1 + 3146 + 2 * 16, "e4808080808080808080808080808080",
                  [](const DataCenter& d) {
                    EXPECT_EQ(d.modes[1].highLevelRoutes[2], (RouteRow{100}));
                    EXPECT_EQ(d.modes[1].highLevelInputs[2].phase, 1);
                  }},
        FieldCase{"input name", [](DataCenter& d) { d.inputNames[0] = "ABC"; }, kTailStart + 3,
                  "41424300000000000000",
                  [](const DataCenter& d) { EXPECT_EQ(d.inputNames[0], "ABC"); }},
        FieldCase{"name cut on a character boundary",
                  [](DataCenter& d) { d.outputNames[15] = "左前高音喇叭"; }, kTailStart + 163 + 150,
                  "e5b7a6e5898de9ab9800",
                  [](const DataCenter& d) { EXPECT_EQ(d.outputNames[15], "左前高"); }},
        FieldCase{"band mask, crossover and slopes",
                  [](DataCenter& d) {
                    // The mask takes five bytes per output, high byte first, with band 0 in the
                    // lowest bit. Band 35 is bit 3 of the first byte, since 35 - 32 = 3, which
                    // gives 08; band 0 gives the final 01. Output 1 starts 5 bytes after output 0.
                    d.modes[1].eqBands[1][0].active = 1;
                    d.modes[1].eqBands[1][35].active = 1;
                    d.modes[1].crossOvers[1] = {80, -12, 5000, -48};
                  },
                  kMode1 + 81 + 5, "0800000001",
                  [](const DataCenter& d) {
                    EXPECT_EQ(d.modes[1].eqBands[1][35].active, 1);
                    EXPECT_EQ(d.modes[1].eqBands[1][1].active, 0);
                    EXPECT_EQ(d.modes[1].crossOvers[1], (CrossOverModel{80, -12, 5000, -48}));
                  }},
        FieldCase{"gate flags",
                  [](DataCenter& d) {
                    // The gates share one byte for their on and standby flags. Setting a different
                    // flag on two different gates gives two separate bits, 0x20 and 0x02, and
                    // reading back shows that neither leaks into the other gate.
                    d.modes[1].noiseGates[1].on = 1;
                    d.modes[1].noiseGates[2].standby = true;
                    d.modes[1].masterVolume = -30;
                  },
                  kMode1 + 3504, "22",
                  [](const DataCenter& d) {
                    EXPECT_EQ(d.modes[1].noiseGates[1].on, 1);
                    EXPECT_FALSE(d.modes[1].noiseGates[1].standby);
                    EXPECT_TRUE(d.modes[1].noiseGates[2].standby);
                    EXPECT_EQ(d.modes[1].masterVolume, -30);
                  }}),
    [](const auto& info) { return testName(info.param.name); });

TEST_F(PresetCodecTest, PhaseOfARowIsDecidedByItsLastByte) {
  Bytes file = PresetCodec::encode(DataCenter{});
  const std::size_t row = blockStart(0) + 3402;  // low-level input 0
  // The first byte goes from 64 to e4 while the last keeps its top bit clear, so the phase stays
  // 0. The level still reads 100 because the top bit is masked off.
  file[row] |= 0x80;
  ASSERT_TRUE(PresetCodec::decode(file, store).ok());
  EXPECT_EQ(store.modes[0].lowLevelInputs[0].phase, 0);
  EXPECT_EQ(store.modes[0].lowLevelRoutes[0][0], 100);
  file[row + 15] |= 0x80;
  ASSERT_TRUE(PresetCodec::decode(file, store).ok());
  EXPECT_EQ(store.modes[0].lowLevelInputs[0].phase, 1);
}

// Most values depend on the mode number m, so blocks swapped or written at the wrong index would
// not compare equal. Several sit at an edge of their field, such as a Q of 255 in one byte, or
// need a sign, such as -2000.
DataCenter tunedStore() {
  DataCenter d;
  for (int m = 0; m < kModeCount; ++m) {
    ModeModel& mode = d.modes[m];
    mode.outputVolumes[m] = -2000 + m;
    mode.delays[15 - m] = 1000 - m;
    mode.phases[m] = 1;
    mode.eqBands[m][m + 3] = {1, 1200 - m, 12345, 255};
    mode.crossOvers[m] = {100 + m, -18, 9000, -6};
    mode.reserved = {1, 2, 3, 255};
    mode.masterVolume = 5 - m;
    mode.digitalRoutes[1][m] = 37;
    mode.digitalInputs[1].phase = 1;
    mode.mixSources[m] = kEmptyMixSlot;
    mode.mixRoutes[5][m] = 99;
    mode.mixInputs[5].phase = 1;
    mode.noiseGates[2] = {1, -90, 20, true};
    mode.frequencyMix = {1, 0, 100};
  }
  d.source = 7;
  d.bluetoothSlave = true;
  d.savedModes = 0x3F;
  d.inputNames[3] = "Front L";
  d.outputNames[9] = "低音";
  return d;
}

TEST_F(PresetCodecTest, EveryStoredFieldSurvivesARoundTrip) {
  const DataCenter source = tunedStore();
  const Bytes file = PresetCodec::encode(source);
  ASSERT_EQ(file.size(), PresetCodec::kFileSizeV6);
  ASSERT_TRUE(PresetCodec::decode(file, store).ok());
  EXPECT_EQ(store.modes, source.modes);
  EXPECT_EQ(store.source, 7);
  EXPECT_TRUE(store.bluetoothSlave);
  EXPECT_EQ(store.savedModes, 0x3F);
  EXPECT_EQ(store.inputNames, source.inputNames);
  EXPECT_EQ(store.outputNames, source.outputNames);
  // Encoding the decoded store again catches what the comparisons above leave out. The header's
  // counts come from the store rather than from the decoded file, so they match because both
  // stores hold the same ones.
  EXPECT_EQ(PresetCodec::encode(store), file);
}

// What plays differs from the stored modes in the active mode's block alone: that block carries
// the working copy under the active mode's index, and the other five and the tail are unchanged.
TEST_F(PresetCodecTest, WhatPlaysCarriesTheWorkingCopyInTheActiveBlockOnly) {
  DataCenter tuned = tunedStore();
  // Selecting a mode copies the stored one into the working copy, so at this point both kinds of
  // content must encode to the same bytes.
  tuned.selectMode(4);
  EXPECT_EQ(PresetCodec::encode(tuned, PresetContent::kWhatPlays), PresetCodec::encode(tuned))
      << "nothing unwritten: the same file";

  tuned.activeMode.eqBands[6][20].gain = 725;
  tuned.activeMode.noiseGates[1].standby = true;
  const Bytes stored = PresetCodec::encode(tuned);
  const Bytes live = PresetCodec::encode(tuned, PresetContent::kWhatPlays);
  ASSERT_EQ(live.size(), PresetCodec::kFileSizeV6);
  for (int m = 0; m < kModeCount; ++m) {
    // The comparison result is itself compared with m != 4: block 4 has to differ and the other
    // five have to be equal.
    EXPECT_EQ(slice(live, blockStart(m), testkit::kV6Block) ==
                  slice(stored, blockStart(m), testkit::kV6Block),
              m != 4)
        << m;
  }
  EXPECT_EQ(live[blockStart(4)], 4);
  EXPECT_EQ(slice(live, kTailStart, PresetCodec::kTailSize),
            slice(stored, kTailStart, PresetCodec::kTailSize));

  ASSERT_TRUE(PresetCodec::decode(live, store).ok());
  EXPECT_EQ(store.modes[4], tuned.activeMode);
  EXPECT_EQ(store.modes[2], tuned.modes[2]);
}

TEST_F(PresetCodecTest, LoadSelectsThePreviouslyActiveSlotAndKeepsDeviceValues) {
  const Bytes file = PresetCodec::encode(tunedStore());
  store.selectMode(3);
  store.activeMode.outputVolumes[0] = 777;  // an unsaved edit, dropped by the load
  // Device values that loading must leave alone. The file's header says 36 for this count, so 12
  // surviving shows that the header is not applied. The unavailable flag sits inside a mode that
  // is loaded, so decoding has to fill in the stored fields without resetting the rest of the
  // mode.
  store.eqValidNumbers[4] = 12;
  store.masks[1] = 0x00FF;
  store.mutes[2] = 1;
  store.modes[2].highLevelInputs[4].unavailable = 1;
  log.write(LogModule::kPresets, LogSeverity::kDebug, "before");
  log.startCapture();
  const Logger presetLog(log, LogModule::kPresets);
  ASSERT_TRUE(PresetCodec::decode(file, store, 0, &presetLog).ok());
  EXPECT_EQ(store.activeModeIndex, 3);
  EXPECT_EQ(store.activeMode, store.modes[3]);
  EXPECT_EQ(store.activeMode.outputVolumes[3], -1997);
  EXPECT_EQ(store.eqValidNumbers[4], 12);  // the header is informative only
  EXPECT_EQ(store.masks[1], 0x00FF);
  EXPECT_EQ(store.mutes[2], 1);
  EXPECT_EQ(store.modes[2].highLevelInputs[4].unavailable, 1);
  EXPECT_TRUE(log.capturedContains("valids: [36, 36, 36"));
  EXPECT_TRUE(log.capturedContains("22005"));
}

TEST_F(PresetCodecTest, VersionFiveKeepsTheMixSlotsVersionSixReplacesThem) {
  const DataCenter source = tunedStore();
  const Bytes v6 = PresetCodec::encode(source);
  const Bytes v5 = testkit::toVersion5(v6);
  // Version 5 lacks the six mix sources and the six 16-byte mix rows: 6 + 96 = 102 bytes a block,
  // 612 in the file, and 22005 - 612 = 21393.
  ASSERT_EQ(v5.size(), PresetCodec::kFileSizeV5);

  // Values unlike both the factory ones and those in the file, so that keeping them can be told
  // apart from resetting or loading them.
  store.modes[4].mixSources = {9, 9, 9, 9, 9, 9};
  store.modes[4].mixRoutes[0][0] = 12;
  store.modes[4].mixInputs[0].phase = 1;
  const ModeModel before = store.modes[4];
  ASSERT_TRUE(PresetCodec::decode(v5, store).ok());
  EXPECT_EQ(store.modes[4].mixSources, before.mixSources);
  EXPECT_EQ(store.modes[4].mixRoutes, before.mixRoutes);
  EXPECT_EQ(store.modes[4].mixInputs, before.mixInputs);
  EXPECT_EQ(store.modes[4].noiseGates, source.modes[4].noiseGates);
  EXPECT_EQ(store.modes[4].frequencyMix, source.modes[4].frequencyMix);
  EXPECT_EQ(store.modes[4].eqBands, source.modes[4].eqBands);
  EXPECT_EQ(store.outputNames, source.outputNames);

  ASSERT_TRUE(PresetCodec::decode(v6, store).ok());
  EXPECT_EQ(store.modes[4], source.modes[4]);
}

TEST_F(PresetCodecTest, HeaderAndVersionDetection) {
  Bytes file = PresetCodec::encode(DataCenter{});
  // The counts start after the 6 bytes of signature and version, so byte 9 belongs to entry 3.
  file[6 + 3] = 20;
  std::optional<PresetHeader> header = PresetCodec::readHeader(file);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->version, 6);
  EXPECT_EQ(header->eqValidNumbers[3], 20);
  EXPECT_EQ(PresetCodec::versionOf(file), 6);
  EXPECT_EQ(PresetCodec::versionOf(testkit::hexBytes("54554e4552")), 0);
  // versionOf reports whatever version byte follows the signature, supported or not, and gives 0
  // if the signature is wrong or the byte is absent. Whether a version can be loaded is decided
  // elsewhere: decode rejects 7.
  EXPECT_EQ(PresetCodec::versionOf(testkit::hexBytes("54554e455207")), 7);
  EXPECT_EQ(PresetCodec::versionOf(testkit::hexBytes("74756e657206")), 0);  // lower case
  EXPECT_FALSE(PresetCodec::readHeader(testkit::hexBytes("54554e455207")).has_value());
}

struct BadFile {
  const char* name;
  std::function<Bytes()> make;
  ErrorCode code;
  std::size_t offset;   // where the error was found: the field that is cut short or wrong
  const char* message;  // part of the error
};

class PresetRejectTest : public PresetCodecTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PresetRejectTest, ChangesNothingAndSaysWhy) {
  const DataCenter tuned = tunedStore();
  store = tuned;
  store.selectMode(2);
  // An unsaved edit makes the working copy differ from modes[2], so a failing decode that
  // reselected the mode would be noticed. Cases that break in the tail get there after six good
  // blocks, so nothing may reach the store before the whole file has been accepted.
  store.activeMode.delays[0] = 321;
  const DataCenter before = store;
  Status status = PresetCodec::decode(GetParam().make(), store);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.code(), GetParam().code) << status.describe();
  EXPECT_EQ(status.offset(), GetParam().offset) << status.describe();
  EXPECT_NE(status.describe().find(GetParam().message), std::string::npos) << status.describe();
  EXPECT_TRUE(store == before);
}

Bytes factoryFile() { return PresetCodec::encode(DataCenter{}); }
// n must not exceed the 22005 bytes of the factory file: resize would then append zeros instead of
// cutting.
Bytes cut(std::size_t n) {
  Bytes b = factoryFile();
  b.resize(n);
  return b;
}

// A truncated file is reported at the start of the field that does not fit. The cut in mode 3
// leaves one byte of a two-byte frequency that starts at 1999, namely band 7 of output 9: 257 + 9
// * 180 + 108 + 14. The cut at 22004 lands in the last name, which starts at 22005 - 10 = 21995.
INSTANTIATE_TEST_SUITE_P(
    Files, PresetRejectTest,
    ::testing::Values(BadFile{"empty", [] { return Bytes{}; }, ErrorCode::kHeaderTruncated, 0,
                              "ends before its header"},
                      BadFile{"four bytes", [] { return testkit::hexBytes("54554e45"); },
                              ErrorCode::kHeaderTruncated, 4, "ends before"},
                      BadFile{"only TUNER", [] { return testkit::hexBytes("54554e4552"); },
                              ErrorCode::kVersionMissing, 5, "version"},
                      BadFile{"text file", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w'}; },
                              ErrorCode::kNotAPresetFile, 0, "not a preset"},
                      BadFile{"version 7",
                              [] {
                                Bytes b = factoryFile();
                                b[5] = 7;
                                return b;
                              },
                              ErrorCode::kUnsupportedVersion, 5, "version 7"},
                      BadFile{"cut in the header", [] { return cut(14); }, ErrorCode::kTruncated,
                              14, "header"},
                      BadFile{"cut in mode 3", [] { return cut(blockStart(3) + 2000); },
                              ErrorCode::kTruncated, blockStart(3) + 1999, "input ends"},
                      BadFile{"cut in the names", [] { return cut(22004); }, ErrorCode::kTruncated,
                              21995, "output name"},
                      BadFile{"mode index 6",
                              [] {
                                Bytes b = factoryFile();
                                // Mode indexes run from 0 to 5. The expected offset is one past
                                // this byte, unlike the version case, which points at the byte
                                // itself.
                                b[blockStart(4)] = 6;
                                return b;
                              },
                              ErrorCode::kValueAboveLimit, blockStart(4) + 1, "above 5"},
                      BadFile{"malformed name",
                              [] {
                                Bytes b = factoryFile();
                                // Names take 10 bytes each, so this is the first byte of input
                                // name 2, and the error is reported at that name's start. The byte
                                // after it is 0, which cannot continue a UTF-8 sequence.
                                b[kTailStart + 3 + 20] =
                                    0xC3;  // a lead byte without its continuation
                                return b;
                              },
                              ErrorCode::kMalformedText, kTailStart + 3 + 20, "UTF-8"},
                      BadFile{"version 5 cut short", [] { return cut(PresetCodec::kFileSizeV5); },
                              ErrorCode::kTruncated, 21393, "input ends"}),
    [](const auto& info) { return testName(info.param.name); });

TEST_F(PresetCodecTest, BytesAfterTheTailAreIgnored) {
  Bytes file = PresetCodec::encode(tunedStore());
  file.insert(file.end(), {1, 2, 3});
  ASSERT_TRUE(PresetCodec::decode(file, store).ok());
  EXPECT_EQ(store.source, 7);
}

TEST_F(PresetCodecTest, WiderValuesKeepTheirLowBits) {
  DataCenter d;
  // The delay field has 16 bits, so 0x12345 loses its leading 1 and is written as 2345. Delays
  // start at 33, after the index byte and sixteen two-byte levels. The one-byte Q likewise turns
  // 300 into 300 - 256 = 44.
  d.modes[0].delays[0] = 0x12345;
  d.modes[0].eqBands[0][0].qValue = 300;
  const Bytes file = PresetCodec::encode(d);
  EXPECT_EQ(hexAt(file, blockStart(0) + 33, 2), "2345");
  EXPECT_EQ(file[blockStart(0) + 329], 300 % 256);
}

}  // namespace
}  // namespace orlivo
