/*
 * Exercises saving and loading preset files on disk, including saves that are made to fail
 * partway. The fixture gives each test a temporary folder and a reference to the shared
 * DataCenter, which PresetFiles reads when it saves and fills when it loads. Blocking calls return
 * a Status; asynchronous ones report through a callback that runs once the test advances the
 * scheduler. The interruption tests pass a SaveFault to replaceFile and then compare the target's
 * bytes and the names in the folder, so a damaged file and a leftover temporary both show up.
 */
#include "app/presets/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "app/platform/native_text.h"
#include "app/platform/task_runner.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/presets/preset_files.h"
#include "app/store/data_center.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

namespace fs = std::filesystem;

class ConfigTest : public testkit::CoreTest {
 protected:
  // string() yields the platform's narrow encoding, so names given here should be plain ASCII; the
  // test with Chinese names goes through utf8FromPath instead.
  std::string path(const std::string& name) const { return (dir / name).string(); }
  void write(const std::string& name, const Bytes& bytes) const {
    // Binary mode keeps Windows from expanding a 0x0A byte into two, which would shift the bytes
    // after it.
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  Bytes read(const std::string& name) const { return readWholeFile(path(name)).bytes; }
  // The names in the folder, sorted: what a save leaves behind.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so comparing with a fixed list depends on this
    // sort.
    std::sort(names.begin(), names.end());
    return names;
  }

  DataCenter& store = the<DataCenter>();
  testkit::TestFolder folder{"orlivo-presets"};
  // Must stay declared after folder: members are initialised in declaration order, and this
  // reference comes from folder.path().
  const fs::path& dir = folder.path();
};

TEST_F(ConfigTest, SaveThenLoadRestoresTheStoredModes) {
  store.modes[2].outputVolumes[5] = -450;
  store.modes[2].mixRoutes[3][3] = 0;
  store.outputNames[1] = "Sub";
  store.activeMode.outputVolumes[5] = 999;  // unsaved working copy: not in the file
  ASSERT_TRUE(the<PresetFiles>().saveNow(path("a.tuner")).ok());
  EXPECT_EQ(fs::file_size(dir / "a.tuner"), 22005u);
  EXPECT_EQ(entries(), std::vector<std::string>{"a.tuner"});
  EXPECT_EQ(Config::readVersion(path("a.tuner")), 6);

  // store refers to the live object, so the copy has to be taken before the reset to leave
  // something to compare with.
  const DataCenter saved = store;
  store.reset();
  store.outputNames[1] = "";
  // The load keeps slot 2 selected and refreshes the working copy from it, hence the -450 expected
  // in activeMode below.
  store.selectMode(2);
  ASSERT_TRUE(the<PresetFiles>().load(path("a.tuner"), 0).ok());
  EXPECT_EQ(store.modes, saved.modes);
  EXPECT_EQ(store.outputNames[1], "Sub");
  EXPECT_EQ(store.activeMode.outputVolumes[5], -450);
}

// "Save what plays": both forms of the save write the working copy in the active mode's place,
// and loading that file back leaves the store written with the edit kept.
TEST_F(ConfigTest, SavingWhatPlaysKeepsTheEditsNotYetWritten) {
  store.selectMode(3);
  store.activeMode.phases[7] = 1;
  ASSERT_TRUE(the<PresetFiles>().saveNow(path("now.tuner"), PresetContent::kWhatPlays).ok());
  std::optional<Status> result;
  the<PresetFiles>().save(
      path("later.tuner"), [&](const Status& s) { result = s; }, PresetContent::kWhatPlays);
  // The callback waits on the scheduler; without this step result would still be empty. The lambda
  // captures result by reference, so it must also run before the test returns.
  scheduler.advance(0);
  ASSERT_TRUE(result.has_value() && result->ok());
  EXPECT_EQ(read("now.tuner"), PresetCodec::encode(store, PresetContent::kWhatPlays));
  EXPECT_EQ(read("later.tuner"), read("now.tuner"));

  store.selectMode(3);  // the edit is dropped
  // Guards the checks below: had the edit survived the reselection, phases[7] would be 1 whether
  // or not the load worked.
  ASSERT_EQ(store.activeMode.phases[7], 0);
  ASSERT_TRUE(the<PresetFiles>().load(path("now.tuner"), 0).ok());
  EXPECT_EQ(store.activeMode.phases[7], 1);
  EXPECT_TRUE(store.activeModeWritten());
}

// A name the ANSI code pages of Windows cannot hold, in a folder of the same kind: the save
// replaces the file that is there, under exactly that name, and the load finds it.
TEST_F(ConfigTest, SaveAndLoadUseTheExactNonAsciiName) {
  // This local hides the fixture's member of the same name; dir still refers to the test's
  // temporary folder.
  const fs::path folder = dir / pathFromUtf8("预设");
  fs::create_directories(folder);
  const fs::path target = folder / pathFromUtf8("车 1.tuner");
  // The unnamed stream is destroyed at the end of the statement, so the old file is flushed and
  // closed before the save replaces it.
  std::ofstream(target, std::ios::binary) << "an older preset";
  const std::string utf8 = utf8FromPath(target);

  store.modes[1].outputVolumes[2] = -300;
  ASSERT_TRUE(the<PresetFiles>().saveNow(utf8).ok());
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(utf8FromPath(entry.path().filename()));
  }
  // A single entry rules out both a second file under a converted name and a temporary left beside
  // the target.
  EXPECT_EQ(names, std::vector<std::string>{"车 1.tuner"});
  EXPECT_EQ(fs::file_size(target), 22005u);

  store.reset();
  EXPECT_EQ(Config::readVersion(utf8), 6);
  ASSERT_TRUE(the<PresetFiles>().load(utf8, 0).ok());
  EXPECT_EQ(store.modes[1].outputVolumes[2], -300);
}

// The second argument of load is the version the caller insists on: 5 or 6 must match the file,
// while 0 takes the version found in it.
TEST_F(ConfigTest, ReadersAcceptOnlyTheirVersion) {
  const Bytes v6 = PresetCodec::encode(DataCenter{});
  write("six.tuner", v6);
  write("five.tuner", testkit::toVersion5(v6));
  EXPECT_EQ(Config::readVersion(path("five.tuner")), 5);
  EXPECT_FALSE(the<PresetFiles>().load(path("six.tuner"), 5).ok());
  EXPECT_FALSE(the<PresetFiles>().load(path("five.tuner"), 6).ok());
  EXPECT_TRUE(the<PresetFiles>().load(path("five.tuner"), 5).ok());
  EXPECT_TRUE(the<PresetFiles>().load(path("six.tuner"), 6).ok());
  EXPECT_TRUE(the<PresetFiles>().load(path("five.tuner"), 0).ok());
}

TEST_F(ConfigTest, MissingOrForeignFilesReadAsVersionZeroAndFailToLoad) {
  write("notes.tuner", {'h', 'e', 'l', 'l', 'o', '\n'});
  EXPECT_EQ(Config::readVersion(path("missing.tuner")), 0);
  EXPECT_EQ(Config::readVersion(path("notes.tuner")), 0);
  // A full copy, so that the comparison at the end covers the whole store after both failed loads.
  const DataCenter before = store;
  Status missing = the<PresetFiles>().load(path("missing.tuner"), 0);
  EXPECT_EQ(missing.code(), ErrorCode::kFileNotOpened);
  EXPECT_NE(missing.message().find("cannot open"), std::string::npos);
  EXPECT_EQ(the<PresetFiles>().load(path("notes.tuner"), 0).code(), ErrorCode::kNotAPresetFile);
  EXPECT_TRUE(store == before);
}

TEST_F(ConfigTest, AsyncLoadAppliesOnTheApplicationThreadAfterTheEvent) {
  DataCenter other;
  other.modes[0].masterVolume = -12;
  write("p.tuner", PresetCodec::encode(other));
  std::optional<Status> result;
  the<PresetFiles>().loadAsync(path("p.tuner"), 0, [&](const Status& s) { result = s; });
  EXPECT_FALSE(result.has_value());  // never inside the call
  EXPECT_EQ(store.modes[0].masterVolume, 0);
  scheduler.advance(0);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok());
  EXPECT_EQ(store.modes[0].masterVolume, -12);
  EXPECT_EQ(store.activeMode.masterVolume, -12);

  // Emptied so that has_value() below can be true through the second callback alone. That load
  // asks for version 5 of a version 6 file.
  result.reset();
  the<PresetFiles>().loadAsync(path("p.tuner"), 5, [&](const Status& s) { result = s; });
  scheduler.advance(0);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->ok());
}

TEST_F(ConfigTest, FailedSaveLeavesTheOldFileByteIdentical) {
  // A name so long that no temporary name beside it fits in the folder: the save cannot start.
  const std::string name = std::string(240, 'k') + ".tuner";
  // The starting file is put there by write(), because a real save cannot succeed under this name:
  // 246 characters leave 9 below the usual limit of 255.
  store.modes[0].delays[0] = 10;
  const Bytes original = PresetCodec::encode(store);
  write(name, original);
  // Makes the store differ from the file, so a save that went through after all would change the
  // bytes compared below.
  store.modes[0].delays[0] = 20;
  Status status = the<PresetFiles>().saveNow(path(name));
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("temporary"), std::string::npos) << status.message();
  EXPECT_EQ(read(name), original);

  std::optional<Status> result;
  the<PresetFiles>().save(path(name), [&](const Status& s) { result = s; });
  scheduler.advance(0);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->ok());
  EXPECT_EQ(read(name), original);
  EXPECT_EQ(entries(), std::vector<std::string>{name});
}

TEST_F(ConfigTest, SaveNeverTouchesAUsersFileNamedLikeATemporary) {
  const Bytes mine = {'m', 'i', 'n', 'e'};
  write("keep.tuner.saving", mine);
  ASSERT_TRUE(the<PresetFiles>().saveNow(path("keep.tuner")).ok());
  // The temporary write is made to stop after 100 bytes, which sends the save through its cleanup
  // path. Neither that path nor the successful save before it may touch the file ending in
  // ".saving".
  SaveFault cut;
  cut.failAfterBytes = 100;
  EXPECT_EQ(replaceFile(path("keep.tuner"), PresetCodec::encode(store), cut).code(),
            ErrorCode::kTemporaryNotWritten);
  EXPECT_EQ(read("keep.tuner.saving"), mine);
  EXPECT_EQ(read("keep.tuner"), PresetCodec::encode(store));
  EXPECT_EQ(entries(), (std::vector<std::string>{"keep.tuner", "keep.tuner.saving"}));
}

TEST_F(ConfigTest, SavesToOnePathAtTheSameTimeEachWriteAWholeFile) {
  const Bytes first = PresetCodec::encode(store);
  store.modes[1].eqBands[3][3].gain = -900;
  const Bytes second = PresetCodec::encode(store);
  // Both threads work on byte strings encoded beforehand, so the store is not shared between them,
  // and each counts failures in its own variable. failures2 may be read only after join().
  auto saveRepeatedly = [&](const Bytes& bytes, int& failures) {
    for (int i = 0; i < 40; ++i) {
      failures += replaceFile(path("both.tuner"), bytes).ok() ? 0 : 1;
    }
  };
  int failures1 = 0;
  int failures2 = 0;
  std::thread other([&] { saveRepeatedly(second, failures2); });
  saveRepeatedly(first, failures1);
  other.join();
  EXPECT_EQ(failures1 + failures2, 0);
  const Bytes result = read("both.tuner");
  EXPECT_TRUE(result == first || result == second) << "a save's bytes were mixed with another's";
  EXPECT_EQ(entries(), std::vector<std::string>{"both.tuner"});
}

TEST_F(ConfigTest, SaveOverADirectoryFailsAndCleansUp) {
  // The subfolder makes the target a directory with content, so renaming a file onto it fails. The
  // temporary has been written by then and has to be removed again.
  fs::create_directories(dir / "folder.tuner" / "inside");
  Status status = the<PresetFiles>().saveNow(path("folder.tuner"));
  EXPECT_EQ(status.code(), ErrorCode::kRenameFailed);
  EXPECT_TRUE(fs::is_directory(dir / "folder.tuner" / "inside"));
  EXPECT_EQ(entries(), std::vector<std::string>{"folder.tuner"});
  // With the parent folder missing, the save already fails at creating the temporary, one stage
  // earlier than the rename above.
  EXPECT_EQ(the<PresetFiles>().saveNow(path("no-such-dir/x.tuner")).code(),
            ErrorCode::kTemporaryNotCreated);
}

TEST_F(ConfigTest, TaskRunnerDeliversEachResultOnceInOrder) {
  std::vector<int> delivered;
  TaskRunner& runner = the<TaskRunner>();
  runner.run<int>([] { return 1; }, [&](int v) { delivered.push_back(v); });
  runner.run<int>([] { return 2; }, [&](int v) { delivered.push_back(v); });
  EXPECT_TRUE(delivered.empty());
  scheduler.runAll();
  EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
  // A second run with nothing new queued shows that a delivered result is not handed over again.
  scheduler.runAll();
  EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(ConfigTest, SaveInterruptedAtAnyPointLeavesTheOldFileByteIdentical) {
  store.modes[2].eqBands[1][4].gain = -325;
  ASSERT_TRUE(the<PresetFiles>().saveNow(path("keep.tuner")).ok());
  const Bytes original = read("keep.tuner");
  store.modes[2].eqBands[1][4].gain = 600;
  const Bytes replacement = PresetCodec::encode(store);

  std::vector<SaveFault> faults;
  // For 22005 bytes this gives 22 cuts, from 0 to 21 * 1013 = 21273. The cut one byte before the
  // end and the failed rename bring the list to 24 faults.
  for (std::size_t cut = 0; cut < replacement.size(); cut += 1013) {
    faults.push_back({cut, false});
  }
  faults.push_back({replacement.size() - 1, false});
  faults.push_back({std::nullopt, true});  // written completely, then the rename fails
  for (const SaveFault& fault : faults) {
    SCOPED_TRACE(fault.failAfterBytes ? "cut after " + std::to_string(*fault.failAfterBytes)
                                      : std::string("rename fails"));
    EXPECT_EQ(replaceFile(path("keep.tuner"), replacement, fault).code(),
              fault.failRename ? ErrorCode::kRenameFailed : ErrorCode::kTemporaryNotWritten);
    EXPECT_EQ(read("keep.tuner"), original);
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.tuner"}) << "a temporary file is left";
  }
  // The same call without a fault succeeds, so the failures above came from the injected faults
  // and did not block later saves.
  EXPECT_TRUE(replaceFile(path("keep.tuner"), replacement).ok());
  EXPECT_EQ(read("keep.tuner"), replacement);
}

}  // namespace
}  // namespace orlivo
