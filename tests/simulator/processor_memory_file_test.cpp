/*
 * Checks the file in which the virtual processor keeps its memory, from both sides. One file is
 * built by hand from fixed offsets, loaded through a VirtualProcessor and encoded again, which
 * pins the layout byte for byte. Encoded memory is then cut at many places to show that decode()
 * either succeeds whole or changes nothing. The last tests give the processor files it cannot use,
 * drive it with application frames, and expect one reported line, a working processor and an
 * untouched file.
 */
#include "simulator/processor_memory_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "simulator/virtual_processor.h"
#include "tests/simulator/app_frames.h"

namespace orlivo {
namespace {

namespace fs = std::filesystem;

// The memory file at the offsets of its layout: magic, format 2, password, active mode, 16 mutes,
// 3 reserve flags, six stored mode blocks and the live one (3018 bytes each), device values.
constexpr std::size_t kPasswordAt = 5;
// 4 bytes of magic, 1 of format and 4 of password come first: 4 + 1 + 4 = 9.
constexpr std::size_t kActiveAt = 9;
constexpr std::size_t kMutesAt = 10;
constexpr std::size_t kFlagsAt = 26;
constexpr std::size_t kModesAt = 29;
constexpr std::size_t kBlockBytes = 3018;
// 29 + 6 * 3018 = 18137; the live mode follows the six stored ones in the same block form.
constexpr std::size_t kLiveAt = kModesAt + 6 * kBlockBytes;
constexpr std::size_t kDeviceAt = kLiveAt + kBlockBytes;
// 21155 + 323 = 21478 bytes. These offsets are written out here and not taken from the encoder, so
// a shifted layout cannot shift the expectation along with it.
constexpr std::size_t kFileBytes = kDeviceAt + 323;

// Builds a valid file without using the encoder. Bytes not set below stay 0, and they matter as
// well, since the test compares the re-encoded memory with the whole file.
Bytes handMadeFile() {
  Bytes f(kFileBytes, 0);
  const Bytes head{0x4F, 0x56, 0x50, 0x31, 0x02};  // "OVP1", format 2
  std::copy(head.begin(), head.end(), f.begin());
  // Most significant byte first: 0x0009FBF1.
  const Bytes password{0x00, 0x09, 0xFB, 0xF1};  // 654321
  std::copy(password.begin(), password.end(), f.begin() + kPasswordAt);
  f[kActiveAt] = 3;
  f[kMutesAt + 2] = 1;
  f[kFlagsAt + 1] = 1;
  for (std::size_t k = 0; k < 6; ++k) {
    f[kModesAt + k * kBlockBytes] = static_cast<std::uint8_t>(k);  // the block's mode number
  }
  // Levels are signed bytes, so 0xFB is 251 - 256 = -5.
  f[kModesAt + 4 * kBlockBytes + 2549] = 0xFB;  // mode 4 master level -5 dB
  f[kLiveAt] = 3;
  f[kLiveAt + 2549] = 0x02;  // live master level 2 dB
  // Bit 7 is the input's inversion and the low seven bits are the percentage: 0x80 + 0x64 = 0xE4.
  f[kLiveAt + 2554] = 0xE4;  // high-level row 0: inverted, 100 % to output 0
  // The inversion bit is repeated in the row's other bytes even at 0 %. Without it the encoded
  // memory would not match this file.
  for (std::size_t o = 1; o < 16; ++o) {
    f[kLiveAt + 2554 + o] = 0x80;
  }
  f[kDeviceAt] = 5;         // source
  f[kDeviceAt + 2] = 0x19;  // saved modes
  const std::string name = "BASS";
  // The rest of the name's field stays zero.
  std::copy(name.begin(), name.end(), f.begin() + kDeviceAt + 3);
  return f;
}

// Puts a value other than the default into several regions of the file: stored modes including the
// last, the live mode, the active index, a non-ASCII name and the last flag. A region lost in
// encoding or decoding then shows up as a difference.
DataCenter tunedMemory() {
  DataCenter memory;
  memory.modes[2].eqBands[5][7] = EqualizerModel{1, -325, 1250, 45};
  memory.modes[5].crossOvers[0] = CrossOverModel{80, -24, 3000, -12};
  memory.activeMode.highLevelInputs[1].phase = 1;
  memory.activeMode.highLevelRoutes[1][3] = 70;
  memory.activeModeIndex = 4;
  memory.outputNames[9] = "低音";
  memory.reserveFlags[2] = true;
  return memory;
}

// Reads raw bytes without skipping white space. A file that cannot be opened gives an empty
// result.
Bytes readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Replaces any earlier content, and the stream closes on return, so a processor made afterwards
// sees the complete file.
void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(ProcessorMemoryFile, LoadsAFileLaidOutAsEarlierBuildsWroteIt) {
  const fs::path path = fs::path(::testing::TempDir()) / "orlivo-processor-layout.bin";
  const Bytes bytes = handMadeFile();
  // Has to come before the processor is made, as its memory is inspected straight after
  // construction.
  writeFile(path, bytes);
  ProcessorSettings settings;
  settings.stateFile = path.string();
  VirtualProcessor processor(settings);
  const DataCenter& m = processor.memory();
  EXPECT_TRUE(processor.checkPassword(654321));
  EXPECT_EQ(m.activeModeIndex, 3);
  EXPECT_EQ(m.mutes[2], 1);
  EXPECT_TRUE(m.reserveFlags[1]);
  // Stored mode 4 and the live mode hold different levels, so mixing up their blocks would be
  // noticed.
  EXPECT_EQ(m.modes[4].masterVolume, -5);
  EXPECT_EQ(m.activeMode.masterVolume, 2);
  // The single byte 0xE4 comes back as two values, the route's 100 % and the input's phase.
  EXPECT_EQ(m.activeMode.highLevelRoutes[0][0], 100);
  EXPECT_EQ(m.activeMode.highLevelInputs[0].phase, 1);
  EXPECT_EQ(m.source, 5);
  EXPECT_EQ(m.savedModes, 0x19);
  EXPECT_EQ(m.inputNames[0], "BASS");
  // Written back, the memory gives the same bytes: the layout has not moved.
  EXPECT_EQ(toHex(ProcessorMemoryFile::encode(m, 654321)), toHex(bytes));
  fs::remove(path);
}

TEST(ProcessorMemoryFile, RefusesAFileCutShortAnywhereAndChangesNothing) {
  const Bytes whole = ProcessorMemoryFile::encode(tunedMemory(), 111111);
  // Ties the hand-written offsets to the real encoder; the cuts below are only meaningful if the
  // sizes agree.
  ASSERT_EQ(whole.size(), kFileBytes);
  // Chosen edges: an empty file, inside and just after the magic, after the password, at the start
  // of the mode blocks, inside the live block, before the names, and one byte short.
  std::vector<std::size_t> cuts = {
      0, 3, 4, 9, kModesAt, kLiveAt + 1, kDeviceAt + 3, kFileBytes - 1};
  // A block's 3018 bytes are no multiple of 97, so the cuts fall at a different offset in each
  // block.
  for (std::size_t cut = 1; cut < kFileBytes; cut += 97) {
    cuts.push_back(cut);
  }
  for (std::size_t cut : cuts) {
    DataCenter memory;
    // Differs from the 111111 in the file, so a password stored before the failure was found would
    // be noticed.
    std::uint32_t password = 123456;
    Status read = ProcessorMemoryFile::decode(ByteView(whole).first(cut), memory, password);
    EXPECT_FALSE(read.ok()) << "cut at " << cut;
    // A decoder that filled memory as it read would leave the leading parts behind here.
    EXPECT_EQ(memory, DataCenter()) << "cut at " << cut;
    EXPECT_EQ(password, 123456u);
  }
  DataCenter memory;
  std::uint32_t password = 0;
  // The uncut bytes do decode, which leaves the cut as the only reason for the refusals above.
  ASSERT_TRUE(ProcessorMemoryFile::decode(whole, memory, password).ok());
  EXPECT_EQ(memory, tunedMemory());
  EXPECT_EQ(password, 111111u);
}

// A memory file the processor cannot read: refused with a line, and never written over, however
// the processor is used afterwards (it may be a file of another program, named by mistake).
struct UnreadableFile {
  const char* name;
  // A function, so the content is built when the test runs.
  std::function<Bytes()> bytes;
};

class UnreadableMemoryFileTest : public ::testing::TestWithParam<UnreadableFile> {};

TEST_P(UnreadableMemoryFileTest, IsRefusedAndLeftAsItIs) {
  // The case's name is part of the path, so the cases do not share a file.
  const fs::path path =
      fs::path(::testing::TempDir()) / (std::string("orlivo-unreadable-") + GetParam().name);
  const Bytes bytes = GetParam().bytes();
  writeFile(path, bytes);
  ProcessorSettings settings;
  settings.stateFile = path.string();
  std::vector<std::string> lines;
  {
    // The processor lives in its own block, so it is destroyed before the file is read back and a
    // write made on destruction would be caught as well.
    VirtualProcessor processor(settings, [&](const std::string& l) { lines.push_back(l); });
    // A refused file leaves the same memory as a processor started without one.
    EXPECT_EQ(processor.memory(), VirtualProcessor().memory());
    EXPECT_TRUE(processor.checkPassword(ProcessorSettings::kDefaultPassword));
    // The connection request and the login come first, then frames that change memory and so could
    // trigger a write to the file.
    processor.receive(testkit::initFrame());
    processor.receive(testkit::authenticate(ProcessorSettings::kDefaultPassword));
    processor.receive(testkit::appFrame(0x07, {0x04}));
    processor.receive(testkit::appFrame(0xF3, {0x01}));
    processor.receive(testkit::appFrame(0xF4, {0x00, 0x03, 'B', 'A', 'S', 'S', 0, 0, 0, 0, 0, 0}));
    processor.receive(testkit::appFrame(0xF1, {0x00, 0x01, 0xE2, 0x41}));
    EXPECT_EQ(processor.memory().modes[1].masterVolume, 4);  // it works, only from memory
  }
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("memory file " + path.string() + " not used"), std::string::npos)
      << lines.front();
  const Bytes after = readFile(path);
  EXPECT_EQ(after.size(), bytes.size());
  EXPECT_TRUE(after == bytes) << "the file was written over";
  fs::remove(path);
}

// One case for each way a file can be unusable, from no content at all to a single wrong byte in
// an otherwise valid file.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableMemoryFileTest,
                         ::testing::Values(UnreadableFile{"Empty", [] { return Bytes{}; }},
                                           UnreadableFile{"Foreign",
                                                          [] {
                                                            const std::string text =
                                                                "a preset, not a memory file";
                                                            return Bytes(text.begin(), text.end());
                                                          }},
                                           UnreadableFile{"Truncated",
                                                          [] {
                                                            Bytes f = handMadeFile();
                                                            // Ends 100 bytes into the live block, after six
                                                            // complete stored modes.
                                                            f.resize(kLiveAt + 100);
                                                            return f;
                                                          }},
                                           UnreadableFile{"NewerFormat",
                                                          [] {
                                                            Bytes f = handMadeFile();
                                                            // Byte 4 is the format number, one above the 2 that
                                                            // is understood.
                                                            f[4] = 3;
                                                            return f;
                                                          }},
                                           UnreadableFile{"ActiveModeOutOfRange",
                                                          [] {
                                                            Bytes f = handMadeFile();
                                                            // The six modes are 0 to 5, so 6 is the first index
                                                            // past the end.
                                                            f[kActiveAt] = 6;
                                                            return f;
                                                          }},
                                           UnreadableFile{"NameNotUtf8",
                                                          [] {
                                                            Bytes f = handMadeFile();
                                                            // The byte 0xFF cannot occur in UTF-8, and here it
                                                            // starts the first name.
                                                            f[kDeviceAt + 3] = 0xFF;
                                                            return f;
                                                          }}),
                         [](const ::testing::TestParamInfo<UnreadableFile>& info) {
                           // Used as the test's name suffix, where GoogleTest accepts only
                           // letters, digits and underscores and needs each name to be unique.
                           return info.param.name;
                         });

TEST(ProcessorMemoryFile, APathTheSystemCannotLookAtIsReportedNotThrown) {
  ProcessorSettings settings;
  // 300 characters exceed the 255-byte limit that common Linux file systems put on one name.
  settings.stateFile = (fs::path(::testing::TempDir()) / std::string(300, 'x')).string();
  std::vector<std::string> lines;
  // Covers construction and use alike, and the processor must still accept the login with no
  // usable file behind it.
  EXPECT_NO_THROW({
    VirtualProcessor processor(settings, [&](const std::string& l) { lines.push_back(l); });
    processor.receive(testkit::initFrame());
    processor.receive(testkit::authenticate(ProcessorSettings::kDefaultPassword));
    processor.receive(testkit::appFrame(0xF3, {0x01}));
    EXPECT_TRUE(processor.authenticated());
  });
  ASSERT_FALSE(lines.empty());
  // Linux refuses to look at a name this long, which is reported at once; Windows finds no such
  // file, and the first write, which fails, is reported.
#ifdef _WIN32
  const char* report = "not kept";
#else
  const char* report = "not used";
#endif
  EXPECT_NE(lines.front().find(report), std::string::npos) << lines.front();
}

}  // namespace
}  // namespace orlivo
