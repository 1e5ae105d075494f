// The backups folder: names that carry the date, time and action and read back, the newest-first
// listing, the limit of 30, a folder that cannot be written, and the live companion that keeps
// what played when it was not written.
#include "app/presets/backup_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/platform/app_context.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"
#include "tests/presets/preset_test_support.h"

namespace orlivo {
namespace {

namespace fs = std::filesystem;

// Month, day, hour, minute and second are all single digits, so the expected names also prove the
// zero padding.
constexpr LocalDateTime kMorning{2024, 3, 5, 7, 8, 9};

class BackupStoreTest : public ::testing::Test {
 protected:
  static std::vector<std::string> names(const std::vector<BackupEntry>& entries) {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const BackupEntry& entry : entries) {
      out.push_back(entry.path.filename().string());
    }
    return out;
  }
  // Each delay value gives different bytes, so a test can tell which backup a file holds.
  static Bytes preset(int delay) {
    DataCenter store;
    store.modes[2].delays[4] = delay;
    return PresetCodec::encode(store);
  }

  testkit::TestFolder folder{"orlivo-backups"};
  // A reference into the folder, which must therefore be declared before it.
  const fs::path& root = folder.path();
  AppContext context;  // reading a preset back logs
};

TEST(BackupStoreNames, CarryDateTimeAndActionAndReadBack) {
  EXPECT_EQ(BackupStore::fileName(kMorning, 1, {BackupAction::kImport}),
            "2024-03-05_07-08-09_import.tuner");
  EXPECT_EQ(BackupStore::fileName(kMorning, 1, {BackupAction::kFactoryReset}),
            "2024-03-05_07-08-09_factory-reset.tuner");
  // The mode is counted from 0 in the reason and from 1 in the name, so index 2 reads mode3.
  // Sequence 3 stands between time and action, while sequence 1 above leaves no number at all.
  EXPECT_EQ(BackupStore::fileName({2025, 12, 31, 23, 59, 58}, 3, {BackupAction::kWrite, 2}),
            "2025-12-31_23-59-58_3_write-mode3.tuner");

  const BackupReason reasons[] = {{BackupAction::kImport},
                                  {BackupAction::kFactoryReset},
                                  {BackupAction::kWrite, 0},
                                  {BackupAction::kWrite, 5}};
  // Four reasons, three sequences and both kinds make 24 names that must read back unchanged.
  // Sequence 1 covers the name without a number and 17 the one with two digits.
  for (const BackupReason& reason : reasons) {
    for (int sequence : {1, 2, 17}) {
      for (bool live : {false, true}) {
        std::string name = BackupStore::fileName(kMorning, sequence, reason, live);
        std::optional<BackupEntry> entry = BackupStore::parse(fs::path("some") / name);
        ASSERT_TRUE(entry.has_value()) << name;
        EXPECT_EQ(entry->time, kMorning);
        EXPECT_EQ(entry->sequence, sequence);
        EXPECT_EQ(entry->reason, reason);
        EXPECT_EQ(entry->live, live) << name;
        EXPECT_EQ(entry->path.string(), (fs::path("some") / name).string());
      }
    }
  }
}

// The suffix follows the whole action, mode number included, while the sequence keeps its place
// before it. A backup and its companion thus have the same name up to the suffix.
TEST(BackupStoreNames, TheLiveCompanionSuffixesTheActionName) {
  EXPECT_EQ(BackupStore::fileName(kMorning, 1, {BackupAction::kImport}, true),
            "2024-03-05_07-08-09_import-live.tuner");
  EXPECT_EQ(BackupStore::fileName(kMorning, 2, {BackupAction::kWrite, 5}, true),
            "2024-03-05_07-08-09_2_write-mode6-live.tuner");
  EXPECT_EQ(BackupStore::fileName(kMorning, 1, {BackupAction::kFactoryReset}, true),
            "2024-03-05_07-08-09_factory-reset-live.tuner");
}

// Parsing is strict so that a file the user put in the folder is neither listed nor pruned. Fields
// must be padded and in range, and modes run from 1 to 6. An explicit _1_ or _01_ is refused as
// well, since the first backup of a second is written without a number.
TEST(BackupStoreNames, OtherFilesAreNotBackups) {
  const char* names[] = {
      "tuning.tuner",
      "2024-03-05_07-08-09_import.tuner.1a2b3c4d5e6f.saving",  // a save cut short
      "2024-03-05_07-08-09_import.TUNER",
      "2024-03-05_07-08-09_import",
      "2024-13-05_07-08-09_import.tuner",
      "2024-03-05_24-08-09_import.tuner",
      "2024-3-5_07-08-09_import.tuner",
      "2024-03-05_07-08-09_01_import.tuner",
      "2024-03-05_07-08-09_1_import.tuner",
      "2024-03-05_07-08-09_x_import.tuner",
      "2024-03-05_07-08-09_write-mode7.tuner",
      "2024-03-05_07-08-09_write-mode0.tuner",
      "2024-03-05_07-08-09_export.tuner",
      "2024-03-05_07-08-09_2_3_import.tuner",
      "2024-03-05_07-08-09_live.tuner",
      "2024-03-05_07-08-09_import-live-live.tuner",
      "2024-03-05_07-08-09_import-LIVE.tuner",
      "2024-03-05_07-08-09_write-mode-live.tuner",
      "2024-03-05_07-08-09_import_live.tuner",
  };
  for (const char* name : names) {
    EXPECT_FALSE(BackupStore::parse(name).has_value()) << name;
  }
}

TEST_F(BackupStoreTest, SavesTheBytesAndListsNewestFirstByTheNames) {
  // Neither deep nor backups exists yet: listing a missing folder gives an empty list, and the
  // first save creates both levels.
  BackupStore store(root / "deep" / "backups");
  EXPECT_TRUE(store.list().empty()) << "no folder yet";

  const LocalDateTime earlier{2023, 12, 31, 23, 59, 59};
  ASSERT_TRUE(store.save(preset(1), {BackupAction::kImport}, kMorning).status.ok());
  // Same second as the import before it, so this one gets number 2 instead of overwriting the
  // file.
  ASSERT_TRUE(store.save(preset(2), {BackupAction::kWrite, 3}, kMorning).status.ok());
  // Saved last but dated earliest, so it must come last in the list.
  BackupSaved third = store.save(preset(3), {BackupAction::kFactoryReset}, earlier);
  ASSERT_TRUE(third.status.ok());
  std::ofstream(store.folder() / "notes.txt") << "mine";

  EXPECT_EQ(third.path.string(),
            (store.folder() / "2023-12-31_23-59-59_factory-reset.tuner").string());
  std::vector<BackupEntry> entries = store.list();
  EXPECT_EQ(names(entries), (std::vector<std::string>{"2024-03-05_07-08-09_2_write-mode4.tuner",
                                                      "2024-03-05_07-08-09_import.tuner",
                                                      "2023-12-31_23-59-59_factory-reset.tuner"}))
      << "the same second is told apart by its number; the clock, not the order of saving, ranks";
  // The first entry is the second save, so its bytes must be those of preset(2).
  FileBytes read = readWholeFile(entries[0].path.string());
  ASSERT_TRUE(read.status.ok());
  EXPECT_EQ(read.bytes, preset(2));
}

TEST_F(BackupStoreTest, TheThirtyFirstBackupRemovesTheOldestOnly) {
  BackupStore store(root);
  std::ofstream(root / "tuning.tuner") << "a preset of the user's, not a backup";
  std::vector<std::string> made;
  for (int i = 0; i < 31; ++i) {
    // One backup a second, from 07:00:00 to 07:00:30, so the order of saving is also the order of
    // age.
    LocalDateTime at{2024, 3, 5, 7, i / 60, i % 60};
    BackupSaved saved = store.save(preset(i), {BackupAction::kImport}, at);
    ASSERT_TRUE(saved.status.ok()) << i;
    // The first thirty saves fit within the limit; the one with i = 30 makes 31 and pushes out a
    // single file.
    EXPECT_EQ(saved.removed, i < 30 ? 0u : 1u) << i;
    made.push_back(saved.path.filename().string());
  }
  std::vector<BackupEntry> entries = store.list();
  ASSERT_EQ(entries.size(), BackupStore::kKeptCount);
  EXPECT_EQ(entries.front().path.filename().string(), made.back());
  // With made[0] gone, the second backup made is now the oldest.
  EXPECT_EQ(entries.back().path.filename().string(), made[1]);
  EXPECT_FALSE(fs::exists(root / made[0]));
  EXPECT_TRUE(fs::exists(root / "tuning.tuner"));
}

TEST_F(BackupStoreTest, TheBackupAboutToBeReadIsSpared) {
  BackupStore store(root);
  for (int i = 0; i < 30; ++i) {
    // These cover 07:08:00 to 07:08:29, which includes kMorning at 07:08:09. The saves below
    // therefore share a second with the tenth backup and rank in the middle of the list, not at
    // its top.
    ASSERT_TRUE(store.save(preset(i), {BackupAction::kImport}, {2024, 3, 5, 7, 8, i}).status.ok());
  }
  fs::path oldest = store.list().back().path;
  // The last argument names a file that pruning must leave alone, as a restore would need when it
  // backs up the current state before reading an old one. Nothing else is removed in its place, so
  // the folder holds 31 for now.
  BackupSaved saved = store.save(preset(99), {BackupAction::kImport}, kMorning, oldest);
  ASSERT_TRUE(saved.status.ok());
  EXPECT_EQ(saved.removed, 0u);
  EXPECT_TRUE(fs::exists(oldest));
  EXPECT_EQ(store.list().size(), 31u);

  // Without a spared path the limit applies in full: 31 + 1 = 32 backups, so the two oldest go,
  // the one spared before among them.
  ASSERT_TRUE(store.save(preset(100), {BackupAction::kImport}, kMorning).status.ok());
  EXPECT_EQ(store.list().size(), 30u) << "the next backup trims again";
  EXPECT_FALSE(fs::exists(oldest));
}

// A store whose working copy (mode 3) differs from its slot in one delay.
DataCenter unwrittenStore() {
  // The order matters: the slot is filled before its mode is selected, and the working copy is
  // edited afterwards. That leaves 100 in the slot and 260 in the working copy.
  DataCenter store;
  store.modes[2].delays[4] = 100;
  store.selectMode(2);
  store.activeMode.delays[4] = 260;
  return store;
}

TEST_F(BackupStoreTest, ALiveCompanionIsWrittenOnlyWhileTheWorkingCopyIsNotWritten) {
  DataCenter store = unwrittenStore();
  BackupContents contents = BackupContents::of(store);
  ASSERT_TRUE(contents.live.has_value());
  // The default encoding holds the slots as stored; kWhatPlays puts the working copy's values in
  // its mode's place, which the decoded 260 and 100 below confirm.
  EXPECT_EQ(contents.stored, PresetCodec::encode(store));
  EXPECT_EQ(*contents.live, PresetCodec::encode(store, PresetContent::kWhatPlays));

  BackupStore backups(root);
  // Takes the unnumbered name of this second, so the pair saved next has to move to number 2, both
  // files together.
  ASSERT_TRUE(
      backups.save(PresetCodec::encode(store), {BackupAction::kImport}, kMorning).status.ok());
  BackupSaved saved = backups.save(contents, {BackupAction::kWrite, 2}, kMorning);
  ASSERT_TRUE(saved.status.ok()) << saved.status.describe();
  EXPECT_EQ(saved.path.filename().string(), "2024-03-05_07-08-09_2_write-mode3.tuner");
  EXPECT_EQ(saved.livePath.filename().string(), "2024-03-05_07-08-09_2_write-mode3-live.tuner")
      << "the companion shares its backup's number";

  std::vector<BackupEntry> entries = backups.list();
  // Within one second the higher number comes first, and a backup comes directly before its
  // companion.
  EXPECT_EQ(names(entries),
            (std::vector<std::string>{"2024-03-05_07-08-09_2_write-mode3.tuner",
                                      "2024-03-05_07-08-09_2_write-mode3-live.tuner",
                                      "2024-03-05_07-08-09_import.tuner"}));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[1].live);
  // A pair is recognised although one of the two is live; the import of the same second is not
  // part of it.
  EXPECT_TRUE(entries[0].sameBackup(entries[1]));
  EXPECT_FALSE(entries[1].sameBackup(entries[2]));
  DataCenter read;
  ASSERT_TRUE(PresetCodec::decode(readWholeFile(entries[1].path.string()).bytes, read).ok());
  EXPECT_EQ(read.modes[2].delays[4], 260) << "the companion holds what played";
  ASSERT_TRUE(PresetCodec::decode(readWholeFile(entries[0].path.string()).bytes, read).ok());
  EXPECT_EQ(read.modes[2].delays[4], 100);

  // Writing mode 3 into its own slot makes both sides 260, so there is no difference left to keep.
  store.saveModeTo(2);
  EXPECT_FALSE(BackupContents::of(store).live.has_value()) << "written: nothing more to keep";
}

// Thirty backups are kept whatever companions they have: a pruned backup takes its companion
// with it, and a kept one keeps it.
TEST_F(BackupStoreTest, ABackupAndItsCompanionArePrunedTogetherAndCountAsOne) {
  BackupStore backups(root);
  BackupContents withLive = BackupContents::of(unwrittenStore());
  BackupContents storedOnly{preset(1), std::nullopt};
  std::vector<BackupSaved> saved;
  for (int i = 0; i < 31; ++i) {
    // Even turns get a companion: 16 of the 31, the first and the last included.
    const bool live = i % 2 == 0;
    saved.push_back(
        backups.save(live ? withLive : storedOnly, {BackupAction::kImport}, {2024, 3, 5, 8, 0, i}));
    ASSERT_TRUE(saved.back().status.ok()) << i;
    EXPECT_EQ(saved.back().livePath.empty(), !live) << i;
    // The count is of files, not backups: the last turn drops one backup, but its stored file and
    // its companion make 2.
    EXPECT_EQ(saved.back().removed, i < 30 ? 0u : 2u) << "the oldest had a companion: " << i;
  }
  EXPECT_FALSE(fs::exists(saved[0].path));
  EXPECT_FALSE(fs::exists(saved[0].livePath)) << "no companion outlives its backup";
  EXPECT_TRUE(fs::exists(saved[2].livePath));
  std::vector<BackupEntry> entries = backups.list();
  EXPECT_EQ(entries.size(), 30u + 15u) << "30 backups, 15 of them with a companion";

  const LocalDateTime later{2024, 3, 5, 9, 0, 0};
  // The oldest is now saved[1], an odd turn without a companion, so a single file goes and
  // saved[2] becomes the oldest.
  ASSERT_EQ(backups.save(storedOnly, {BackupAction::kImport}, later).removed, 1u);
  // The companion of the oldest backup is about to be read: its backup stays with it.
  const fs::path oldestLive = saved[2].livePath;
  // Sparing either file of a pair spares both. If the stored file were pruned alone, the companion
  // would be left as a backup of its own.
  BackupSaved spared = backups.save(storedOnly, {BackupAction::kWrite, 0}, later, oldestLive);
  ASSERT_TRUE(spared.status.ok());
  EXPECT_EQ(spared.removed, 0u);
  EXPECT_TRUE(fs::exists(oldestLive));
  EXPECT_TRUE(fs::exists(saved[2].path));
  // There are 32 backups before pruning, so two must go: saved[2] with its companion, 2 files, and
  // saved[3] without one, 1 file.
  EXPECT_EQ(backups.save(storedOnly, {BackupAction::kFactoryReset}, later).removed, 3u)
      << "the spared backup with its companion, then the next oldest";
  EXPECT_FALSE(fs::exists(oldestLive));
  EXPECT_FALSE(fs::exists(saved[2].path));
}

TEST_F(BackupStoreTest, ALiveCompanionWithoutItsBackupIsABackupOfItsOwn) {
  BackupStore backups(root);
  BackupContents withLive = BackupContents::of(unwrittenStore());
  BackupSaved orphan = backups.save(withLive, {BackupAction::kFactoryReset}, kMorning);
  ASSERT_TRUE(orphan.status.ok());
  // Leaves the companion alone in the folder. It still counts towards the limit, so it cannot stay
  // there for good.
  fs::remove(orphan.path);
  for (int i = 0; i < 29; ++i) {
    // Dated a day after the orphan, so that it remains the oldest; 29 of these and the orphan make
    // 30.
    ASSERT_TRUE(
        backups.save(preset(i), {BackupAction::kImport}, {2024, 3, 6, 9, 0, i}).status.ok());
  }
  EXPECT_TRUE(fs::exists(orphan.livePath)) << "it is the thirtieth backup";
  // The thirty-first backup, which pushes out the orphan like any other oldest one.
  ASSERT_TRUE(backups.save(preset(30), {BackupAction::kImport}, {2024, 3, 6, 9, 1, 0}).status.ok());
  EXPECT_FALSE(fs::exists(orphan.livePath));
  EXPECT_EQ(backups.list().size(), BackupStore::kKeptCount);
}

TEST_F(BackupStoreTest, ACompanionThatCannotBeWrittenTakesItsBackupAway) {
  BackupStore backups(root);
  // A folder where the companion's file would go: the stored file is written, the companion not.
  fs::create_directories(root / BackupStore::fileName(kMorning, 1, {BackupAction::kImport}, true));
  // No other backup shares this second, so the save takes the unnumbered name and its companion
  // runs into the folder made above.
  BackupSaved saved =
      backups.save(BackupContents::of(unwrittenStore()), {BackupAction::kImport}, kMorning);
  EXPECT_FALSE(saved.status.ok());
  EXPECT_TRUE(saved.path.empty());
  // The stored file was already written and has to be taken back: left behind, it would look like
  // a complete backup while what played was lost.
  EXPECT_FALSE(fs::exists(root / BackupStore::fileName(kMorning, 1, {BackupAction::kImport})));
}

TEST_F(BackupStoreTest, AnUnwritableFolderFailsAndChangesNothing) {
  // A plain file in the middle of the path makes creating the folder fail without relying on
  // permissions.
  std::ofstream(root / "blocked") << "a file where the folder should be";
  BackupStore store(root / "blocked" / "backups");
  BackupSaved saved = store.save(preset(1), {BackupAction::kImport}, kMorning);
  EXPECT_EQ(saved.status.code(), ErrorCode::kBackupsFolderNotCreated);
  EXPECT_TRUE(saved.path.empty());
  // A folder that cannot exist lists as empty, just like one not made yet; the failure is told by
  // the save alone.
  EXPECT_TRUE(store.list().empty());

  // Braces are needed here: with parentheses this line would declare a function. The empty path
  // gets an error code of its own, apart from that of a folder that could not be created.
  BackupStore unnamed{fs::path()};
  EXPECT_EQ(unnamed.save(preset(1), {BackupAction::kImport}, kMorning).status.code(),
            ErrorCode::kNoBackupsFolder)
      << "no application-data location";
}

}  // namespace
}  // namespace orlivo
