/*
 * Runs the built command-line tool on preset files and checks its exit code, printed text and
 * written files against what the application's own classes give in this process. A typical test
 * changes the DataCenter of the fresh context, saves it through PresetFiles, and hands the path to
 * the tool. The tool runs as a separate process, so changes made here reach it through files and
 * arguments. JSON from the show command is edited in memory, written back to disk and packed into
 * a second preset for comparison. Exit code 0 stands for success, 1 for differences found by diff,
 * and 2 for refused input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/filters/response_state.h"
#include "app/platform/native_text.h"
#include "app/presets/backup_store.h"
#include "app/presets/config.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/presets/preset_files.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message.h"
#include "app/protocol/message_center.h"
#include "app/protocol/outgoing_catalogue.h"
#include "app/store/data_center.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/the.h"
#include "tests/tools/tool_fixture.h"
#include "tools/store_json.h"

namespace orlivo {
namespace {

using nlohmann::json;
using testkit::ToolRun;

// getline drops the "\n", and a line end at the very end adds no empty element: "a\nb\n" gives two
// lines and an empty text gives none. The line counts checked below rely on this.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

class PresetCommandsTest : public testkit::ToolTest {
 protected:
  // A store whose stored modes differ from the factory in a few telling places, saved as `name`.
  std::string savePreset(const std::string& name) {
    DataCenter& d = the<DataCenter>();
    // The values are active, gain, frequency and qValue. The gain of -300 is the old value the
    // diff test expects in its first row, and the version 5 test looks for it too.
    d.modes[2].eqBands[5][12] = {1, -300, 315, 30};
    // An 80 Hz high pass on output 5, which the curve test needs in order to tell a filtered
    // response from a flat one.
    d.modes[2].crossOvers[5] = {80, -12, 5000, -24};
    // An emptied slot in mode 4, so that the version 5 test can tell factory slots from the ones
    // saved here.
    d.modes[4].mixSources[1] = kEmptyMixSlot;
    // 255 does not fit a signed byte, where it would turn into -1. It has to come out of the show
    // command as 255.
    d.modes[1].frequencyMix = {1, 255, 40};
    d.eqValidNumbers[2] = 20;
    d.outputNames[3] = "Tweeter";
    d.source = 3;
    std::string path = tempPath(name);
    // EXPECT rather than ASSERT, because the fatal macros return without a value and so cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(the<PresetFiles>().saveNow(path).ok());
    return path;
  }
  void writeText(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // tool run reads it. Binary mode keeps "\n" as one byte on Windows as well.
    std::ofstream(tempPath(name), std::ios::binary) << text;
  }
  // The path goes on the command line without quotes, so a name with spaces needs shellQuoted and
  // a direct call of tool() instead.
  json show(const std::string& path) {
    ToolRun run = tool("show " + path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With exceptions turned off, text that is not JSON gives a discarded value, which callers can
    // test with is_discarded().
    return json::parse(run.out, nullptr, false);
  }
};

// Names the ANSI code pages of Windows cannot hold, with a space: they reach the tool whole from
// the command line, it reads and replaces the files under exactly those names, and what it prints
// keeps its "\n" line ends.
TEST_F(PresetCommandsTest, ShowAndPackTakeNonAsciiPaths) {
  namespace fs = std::filesystem;
  // The folder is what tempPath registers for removal. The files inside are named by appending to
  // it and go away together with the folder.
  const std::string folder = tempPath("预设");
  fs::create_directories(pathFromUtf8(folder));
  const std::string preset = folder + "/车 1.tuner";
  the<DataCenter>().outputNames[3] = "Tweeter";
  ASSERT_TRUE(the<PresetFiles>().saveNow(preset).ok());

  ToolRun show = tool("show " + testkit::shellQuoted(preset));
  ASSERT_EQ(show.exitCode, 0) << show.err;
  // readText opens the captured output in binary mode, so a "\r" written by the tool would still
  // be there to find.
  EXPECT_EQ(show.out.find('\r'), std::string::npos);
  json document = json::parse(show.out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << show.out;
  EXPECT_EQ(document["outputNames"][3], "Tweeter");

  document["outputNames"][3] = "高音 左";
  const std::string edited = folder + "/车 1.json";
  std::ofstream(pathFromUtf8(edited), std::ios::binary) << document.dump();
  ToolRun pack = tool("pack " + testkit::shellQuoted(edited) + " " + testkit::shellQuoted(preset));
  ASSERT_EQ(pack.exitCode, 0) << pack.err;

  // Listing the folder shows that pack replaced the preset under the same name and left no extra
  // file beside it, such as one with a garbled name.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(pathFromUtf8(folder))) {
    names.push_back(utf8FromPath(entry.path().filename()));
  }
  // Directory iteration has no fixed order. After sorting, ".json" comes before ".tuner".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"车 1.json", "车 1.tuner"}));
  // The store here still holds "Tweeter", so the new name can come only from the file that pack
  // wrote.
  ASSERT_TRUE(the<PresetFiles>().load(preset, 0).ok());
  EXPECT_EQ(the<DataCenter>().outputNames[3], "高音 左");

  ToolRun missing = tool("show " + testkit::shellQuoted(folder + "/车 2.tuner"));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("车 2.tuner"), std::string::npos) << missing.err;
}

// Checks the document value by value against the store that was saved, then sends it through pack
// unchanged. Equal bytes at the end mean that the JSON form loses nothing of this preset.
TEST_F(PresetCommandsTest, ShowPrintsWhatTheReaderLoadsAndPackWritesItBackByteForByte) {
  const std::string original = savePreset("a.tuner");
  const DataCenter saved = the<DataCenter>();
  json document = show(original);
  ASSERT_FALSE(document.is_discarded());
  EXPECT_EQ(document["version"], 6);
  EXPECT_EQ(document["eqValidNumbers"][2], 20);  // the file's header, not the fresh store's 36
  EXPECT_EQ(document["source"], 3);
  EXPECT_EQ(document["savedModes"], 1);
  EXPECT_EQ(document["bluetoothSlave"], false);
  EXPECT_EQ(document["outputNames"][3], "Tweeter");
  // modeToJson turns the in-process mode into JSON with the tool's own code, so one comparison
  // covers all the fields it prints for the mode.
  EXPECT_EQ(document["modes"][2], tool::modeToJson(saved.modes[2]));
  EXPECT_EQ(document["modes"][1]["frequencyMix"], json({1, 255, 40}));  // the marker survives
  // The eight keys are the seven checked above (version, eqValidNumbers, source, savedModes,
  // bluetoothSlave, outputNames, modes) and inputNames. A new top-level key needs this count
  // raised.
  EXPECT_EQ(document.size(), 8u);

  writeText("a.json", document.dump());
  ToolRun pack = tool("pack " + tempPath("a.json") + " " + tempPath("b.tuner"));
  ASSERT_EQ(pack.exitCode, 0) << pack.err;
  EXPECT_EQ(readWholeFile(tempPath("b.tuner")).bytes, readWholeFile(original).bytes);
}

// Uses byte values that a signed type or a check for sensible values would spoil: 200 read as a
// signed byte is -56 and 255 is -1. Pack has to accept whatever show printed, even mix sources
// such as 200 that lie outside the six slots.
TEST_F(PresetCommandsTest, PackTakesBackEveryByteShowPrints) {
  DataCenter& d = the<DataCenter>();
  d.source = 200;
  d.savedModes = 255;
  d.modes[0].frequencyMix = {255, 255, 255};
  d.modes[3].mixSources = {255, 0, 200, 7, 255, 1};
  const std::string original = tempPath("bytes.tuner");
  ASSERT_TRUE(the<PresetFiles>().saveNow(original).ok());
  json document = show(original);
  EXPECT_EQ(document["source"], 200);
  EXPECT_EQ(document["savedModes"], 255);
  writeText("bytes.json", document.dump());
  ToolRun pack = tool("pack " + tempPath("bytes.json") + " " + tempPath("bytes2.tuner"));
  ASSERT_EQ(pack.exitCode, 0) << pack.err;
  EXPECT_EQ(readWholeFile(tempPath("bytes2.tuner")).bytes, readWholeFile(original).bytes);
}

TEST_F(PresetCommandsTest, ShowOfAVersion5FileHasTheFactoryMixSlots) {
  const std::string v6 = savePreset("six.tuner");
  // The same preset in the older layout. Mode 4 was saved with slot 1 empty, yet its sources must
  // read 0 to 5, so they come from the factory values and not from the saved ones.
  const Bytes five = testkit::toVersion5(readWholeFile(v6).bytes);
  std::ofstream(tempPath("five.tuner"), std::ios::binary)
      .write(reinterpret_cast<const char*>(five.data()), static_cast<long>(five.size()));
  json document = show(tempPath("five.tuner"));
  EXPECT_EQ(document["version"], 5);
  EXPECT_EQ(document["modes"][4]["mixSources"], json({0, 1, 2, 3, 4, 5}));
  // A value from the middle of the mode data, which would be wrong if the reader took the older
  // layout at shifted positions.
  EXPECT_EQ(document["modes"][2]["eqBands"][5][12]["gain"], -300);
}

// One change and the single line that diff must print for it. The edit text serves as the label
// when a check fails.
struct DiffCase {
  const char* edit;  // a change made to the document before packing the second file
  std::function<void(json&)> apply;
  const char* line;
};

// Each change is tried alone, where the output must be exactly its one line, and then again in a
// file that holds all of them together.
TEST_F(PresetCommandsTest, DiffListsEachDifferenceWithAReadablePath) {
  const std::string a = savePreset("a.tuner");
  const json base = show(a);
  // The rows must touch different values. Two rows on the same value would leave one line in the
  // combined diff where the expected list has two.
  const DiffCase cases[] = {
      {"band gain", [](json& d) { d["modes"][2]["eqBands"][5][12]["gain"] = 150; },
       "mode 2 output 5 band 12 gain: -300 -> 150"},
      {"crossover", [](json& d) { d["modes"][0]["crossOvers"][7]["lowSlope"] = -48; },
       "mode 0 output 7 lowSlope: 0 -> -48"},
      {"level", [](json& d) { d["modes"][5]["outputVolumes"][3] = -450; },
       "mode 5 outputVolumes output 3: 0 -> -450"},
      {"route", [](json& d) { d["modes"][1]["mixRoutes"][2][9] = 50; },
       "mode 1 mixRoutes slot 2 output 9: 0 -> 50"},
      {"input phase", [](json& d) { d["modes"][3]["lowLevelInputs"][1]["phase"] = 1; },
       "mode 3 lowLevelInputs input 1 phase: 0 -> 1"},
      {"gate", [](json& d) { d["modes"][3]["noiseGates"][2]["standby"] = true; },
       "mode 3 gate 2 standby: false -> true"},
      {"name", [](json& d) { d["outputNames"][3] = "Sub"; },
       "outputNames output 3: \"Tweeter\" -> \"Sub\""},
      {"header", [](json& d) { d["eqValidNumbers"][4] = 30; }, "eqValidNumbers output 4: 36 -> 30"},
      {"device value", [](json& d) { d["bluetoothSlave"] = true; },
       "bluetoothSlave: false -> true"},
  };
  json edited = base;
  std::vector<std::string> expected;
  for (const DiffCase& c : cases) {
    // A new copy for each row, so that earlier changes do not show up in this row's output.
    json one = base;
    c.apply(one);
    writeText("one.json", one.dump());
    ASSERT_EQ(tool("pack " + tempPath("one.json") + " " + tempPath("one.tuner")).exitCode, 0);
    ToolRun run = tool("diff " + a + " " + tempPath("one.tuner"));
    EXPECT_EQ(run.exitCode, 1) << c.edit;
    EXPECT_EQ(linesOf(run.out), std::vector<std::string>{c.line}) << c.edit;
    c.apply(edited);
    expected.push_back(c.line);
  }
  writeText("all.json", edited.dump());
  ASSERT_EQ(tool("pack " + tempPath("all.json") + " " + tempPath("all.tuner")).exitCode, 0);
  std::vector<std::string> all = linesOf(tool("diff " + a + " " + tempPath("all.tuner")).out);
  // The tool prints differences in its own order and the table has another, so both lists are
  // sorted and only their content is compared.
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);

  ToolRun same = tool("diff " + a + " " + a);
  EXPECT_EQ(same.exitCode, 0);
  EXPECT_TRUE(same.out.empty());
}

// One way to damage a good document, and a text that the error line must contain: the path to the
// damaged value, where there is one, and what was expected there.
struct BadJson {
  std::function<void(json&)> spoil;
  const char* message;
};

TEST_F(PresetCommandsTest, PackRejectsWrongShapesAndValuesWithOneLine) {
  const json base = show(savePreset("a.tuner"));
  // Several numbers sit just past a limit, such as 256 for 0..255 and 128 for 0..127. The two huge
  // ones catch a conversion made before the range check: 18446744073709551615 is 2^64 - 1 and
  // would become -1, which lies within -128..255, while 9223372036854775808 is 2^63 and would
  // become 0 if cut to 32 bits.
  const BadJson cases[] = {
      {[](json& d) { d["modes"][3]["eqBands"][0][0]["qValue"] = 256; },
       "modes[3].eqBands[0][0].qValue: expected an integer 0..255"},
      {[](json& d) { d["modes"][0]["eqBands"][15][1]["gain"] = 40000; },
       "modes[0].eqBands[15][1].gain: expected an integer -32768..32767"},
      {[](json& d) { d["modes"][1]["highLevelRoutes"][0][0] = 128; },
       "modes[1].highLevelRoutes[0][0]: expected an integer 0..127"},
      {[](json& d) { d["modes"][2]["delays"][0] = 1.5; },
       "modes[2].delays[0]: expected an integer"},
      {[](json& d) { d["modes"][2].erase("crossOvers"); }, "modes[2].crossOvers: missing"},
      {[](json& d) { d["modes"].erase(5); }, "modes: expected an array of 6"},
      {[](json& d) { d["modes"][0]["noiseGates"][0]["standby"] = 1; },
       "modes[0].noiseGates[0].standby: expected true or false"},
      {[](json& d) { d["inputNames"][0] = "ABCDEFGHIJK"; }, "inputNames[0]: expected a text"},
      {[](json& d) { d["source"] = 256; }, "source: expected an integer 0..255"},
      {[](json& d) { d["savedModes"] = -1; }, "savedModes: expected an integer 0..255"},
      {[](json& d) { d["modes"][0]["frequencyMix"][1] = 18446744073709551615u; },
       "modes[0].frequencyMix[1]: expected an integer -128..255"},
      {[](json& d) { d["modes"][5]["eqBands"][0][0]["gain"] = 9223372036854775808u; },
       "modes[5].eqBands[0][0].gain: expected an integer -32768..32767"},
      {[](json& d) { d = json::array(); }, "expected an object"},
  };
  for (const BadJson& c : cases) {
    json document = base;
    c.spoil(document);
    writeText("bad.json", document.dump());
    // Clears the output path before the run, so that a file found afterwards can only have been
    // written by this run.
    std::remove(tempPath("bad.tuner").c_str());
    ToolRun run = tool("pack " + tempPath("bad.json") + " " + tempPath("bad.tuner"));
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // A read that fails is the wanted result here: pack has to check the whole document before it
    // creates the output.
    EXPECT_FALSE(readWholeFile(tempPath("bad.tuner")).status.ok()) << "file written anyway";
  }
}

TEST_F(PresetCommandsTest, CurveIsTheDisplayedResponseOfTheChosenOutputAndMode) {
  const std::string path = savePreset("a.tuner");
  ToolRun run = tool("curve " + path + " --mode 2 --output 5");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines = linesOf(run.out);
  // One header line and 1024 points. Point i is therefore on line i + 1 in the loop below.
  ASSERT_EQ(lines.size(), 1025u);
  EXPECT_EQ(lines[0], "frequency_hz,level_db");

  ResponseState expected;
  // savePreset left the same values in this process's store as in the file, so the response can be
  // computed here without loading the preset.
  expected.initFilters(the<DataCenter>().modes[2], 5);
  double worst = 0.0;
  for (int i = 0; i < 1024; ++i) {
    double frequency = 0.0, level = 0.0;
    ASSERT_EQ(std::sscanf(lines[i + 1].c_str(), "%lf,%lf", &frequency, &level), 2) << lines[i + 1];
    EXPECT_NEAR(frequency, expected.freqGainPairs()[i].frequencyHz, 1e-6);
    // Keeps the largest deviation, so a wrong curve gives one failure with its worst error instead
    // of up to 1024 messages.
    worst = std::max(worst, std::abs(level - expected.freqGainPairs()[i].levelDb));
  }
  EXPECT_LT(worst, 1e-6);
  // Guards the comparison itself: two flat curves would agree as well, but the first point must
  // lie more than 20 dB down.
  EXPECT_LT(expected.freqGainPairs()[0].levelDb, -20.0);  // the 80 Hz high pass shows

  // savePreset leaves mode 0 alone, so a different first point shows that --mode selects the mode
  // being drawn.
  std::vector<std::string> flat = linesOf(tool("curve " + path + " --mode 0 --output 5").out);
  ASSERT_EQ(flat.size(), 1025u);
  EXPECT_NE(flat[1], lines[1]);
}

TEST_F(PresetCommandsTest, FrameAndSlicesUseTheLoadedPreset) {
  const std::string path = savePreset("a.tuner");
  ToolRun frame = tool("frame CrossOverMessage --channel 5 --preset " + path + " --mode 2");
  ASSERT_EQ(frame.exitCode, 0) << frame.err;
  // Matches the --mode 2 given to the tool. savePreset changed the stored mode 2, so it has to be
  // selected before the message is built from this store.
  the<DataCenter>().selectMode(2);
  std::string error;
  MessageAddress address;
  address.channel = 5;
  std::unique_ptr<Message> message = makeOutgoingMessage("CrossOverMessage", address, error);
  ASSERT_TRUE(message);
  EXPECT_EQ(frame.out, toHex(message->build(the<MessageCenter>().scope())) + "\n");
  // Without a preset the frame must differ, otherwise the check above would also pass if the tool
  // ignored --preset.
  EXPECT_NE(tool("frame CrossOverMessage --channel 5").out, frame.out);

  ToolRun slices = tool("slices " + path);
  ASSERT_EQ(slices.exitCode, 0) << slices.err;
  std::vector<std::string> lines = linesOf(slices.out);
  ASSERT_EQ(lines.size(), 8u);
  for (int slice = 0; slice < 8; ++slice) {
    EXPECT_EQ(lines[slice], toHex(ImportMessage(slice, the<DeviceState>().protocolVersion)
                                      .build(the<MessageCenter>().scope())))
        << slice;
  }
  EXPECT_NE(lines, linesOf(tool("slices").out));
}

TEST_F(PresetCommandsTest, UnreadableOrMalformedInputExitsWithTwoAndOneLine) {
  const std::string good = savePreset("a.tuner");
  Bytes cut = readWholeFile(good).bytes;
  // Keeps the true beginning of a preset and drops the rest, so the reader meets a file that
  // starts well and ends too early.
  cut.resize(3000);
  std::ofstream(tempPath("cut.tuner"), std::ios::binary)
      .write(reinterpret_cast<const char*>(cut.data()), static_cast<long>(cut.size()));
  writeText("text.tuner", "not a preset at all\n");
  writeText("tuner.tuner", "TUNER");
  // Covers missing, foreign and cut files, a bad file on either side of diff, and indices one past
  // the end: mode 6 where modes run 0..5, and output 16 where outputs run 0..15.
  const std::string cases[] = {
      "show " + tempPath("missing.tuner"),
      "show " + tempPath("text.tuner"),
      "show " + tempPath("tuner.tuner"),
      "show " + tempPath("cut.tuner"),
      "diff " + good + " " + tempPath("cut.tuner"),
      "diff " + tempPath("text.tuner") + " " + good,
      "curve " + tempPath("cut.tuner") + " --mode 0 --output 0",
      "curve " + good + " --mode 6 --output 0",
      "curve " + good + " --mode 0 --output 16",
      "slices " + tempPath("text.tuner"),
      "frame GainMessage --preset " + tempPath("missing.tuner"),
      "pack " + tempPath("missing.json") + " " + tempPath("x.tuner"),
      "pack " + tempPath("text.tuner") + " " + tempPath("x.tuner"),
  };
  for (const std::string& arguments : cases) {
    ToolRun run = tool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    // Nothing may reach standard output on failure, so a script that reads it does not take half a
    // result for a whole one.
    EXPECT_TRUE(run.out.empty()) << arguments;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << run.err;
  }
}

TEST_F(PresetCommandsTest, BackupsListsTheFolderNewestFirst) {
  std::filesystem::path folder = tempPath("backups");
  BackupStore store(folder);
  Bytes preset = PresetCodec::encode(the<DataCenter>());
  // The time is given as year, month, day, hour, minute and second, and comes back in the file
  // name as 2024-03-05_07-08-09.
  ASSERT_TRUE(store.save(preset, {BackupAction::kImport}, {2024, 3, 5, 7, 8, 9}).status.ok());
  the<DataCenter>().activeMode.delays[0] = 50;  // not written: the backup gets a companion
  BackupContents contents = BackupContents::of(the<DataCenter>());
  // Mode index 2 counts from zero and is listed as mode 3, both in the file name and in the "mode"
  // value.
  ASSERT_TRUE(store.save(contents, {BackupAction::kWrite, 2}, {2024, 3, 6, 10, 0, 0}).status.ok());
  ToolRun run = tool("backups " + folder.string());
  // Removed before the assertions, which also turns the same path into the missing folder for the
  // last run.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Comparing parsed JSON ignores the order of keys within an object but not the order of the
  // array, so the newest-first order is checked, with the live companion after its main file.
  EXPECT_EQ(json::parse(run.out, nullptr, false),
            json::parse(R"([{"file": "2024-03-06_10-00-00_write-mode3.tuner",
                             "time": "2024-03-06T10:00:00", "action": "write", "mode": 3},
                            {"file": "2024-03-06_10-00-00_write-mode3-live.tuner",
                             "time": "2024-03-06T10:00:00", "action": "write", "mode": 3,
                             "live": true},
                            {"file": "2024-03-05_07-08-09_import.tuner",
                             "time": "2024-03-05T07:08:09", "action": "import"}])"));

  ToolRun missing = tool("backups " + folder.string());
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("not a folder"), std::string::npos);
}

}  // namespace
}  // namespace orlivo
