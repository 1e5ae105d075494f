// The backups folder: names that carry the date, time and action and read back, the newest-first
// listing, the limit of 30, and a folder that cannot be written.
#include "app/presets/backup_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"

namespace orlivo {
namespace {

namespace fs = std::filesystem;

constexpr LocalDateTime kMorning{2024, 3, 5, 7, 8, 9};

class BackupStoreTest : public ::testing::Test {
 protected:
  BackupStoreTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           (std::string("orlivo-backups-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~BackupStoreTest() override { fs::remove_all(root); }

  static std::vector<std::string> names(const std::vector<BackupEntry>& entries) {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const BackupEntry& entry : entries) {
      out.push_back(entry.path.filename().string());
    }
    return out;
  }
  static Bytes preset(int delay) {
    DataCenter store;
    store.modes[2].delays[4] = delay;
    return PresetCodec::encode(store);
  }

  fs::path root;
};

TEST(BackupStoreNames, CarryDateTimeAndActionAndReadBack) {
  EXPECT_EQ(BackupStore::fileName(kMorning, 1, {BackupAction::kImport}),
            "2024-03-05_07-08-09_import.tuner");
  EXPECT_EQ(BackupStore::fileName(kMorning, 1, {BackupAction::kFactoryReset}),
            "2024-03-05_07-08-09_factory-reset.tuner");
  EXPECT_EQ(BackupStore::fileName({2025, 12, 31, 23, 59, 58}, 3, {BackupAction::kWrite, 2}),
            "2025-12-31_23-59-58_3_write-mode3.tuner");

  const BackupReason reasons[] = {{BackupAction::kImport},
                                  {BackupAction::kFactoryReset},
                                  {BackupAction::kWrite, 0},
                                  {BackupAction::kWrite, 5}};
  for (const BackupReason& reason : reasons) {
    for (int sequence : {1, 2, 17}) {
      std::string name = BackupStore::fileName(kMorning, sequence, reason);
      std::optional<BackupEntry> entry = BackupStore::parse(fs::path("some") / name);
      ASSERT_TRUE(entry.has_value()) << name;
      EXPECT_EQ(entry->time, kMorning);
      EXPECT_EQ(entry->sequence, sequence);
      EXPECT_EQ(entry->reason, reason);
      EXPECT_EQ(entry->path.string(), (fs::path("some") / name).string());
    }
  }
}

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
  };
  for (const char* name : names) {
    EXPECT_FALSE(BackupStore::parse(name).has_value()) << name;
  }
}

TEST_F(BackupStoreTest, SavesTheBytesAndListsNewestFirstByTheNames) {
  BackupStore store(root / "deep" / "backups");
  EXPECT_TRUE(store.list().empty()) << "no folder yet";

  const LocalDateTime earlier{2023, 12, 31, 23, 59, 59};
  ASSERT_TRUE(store.save(preset(1), {BackupAction::kImport}, kMorning).status.ok());
  ASSERT_TRUE(store.save(preset(2), {BackupAction::kWrite, 3}, kMorning).status.ok());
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
  FileBytes read = readWholeFile(entries[0].path.string());
  ASSERT_TRUE(read.status.ok());
  EXPECT_EQ(read.bytes, preset(2));
}

TEST_F(BackupStoreTest, TheThirtyFirstBackupRemovesTheOldestOnly) {
  BackupStore store(root);
  std::ofstream(root / "tuning.tuner") << "a preset of the user's, not a backup";
  std::vector<std::string> made;
  for (int i = 0; i < 31; ++i) {
    LocalDateTime at{2024, 3, 5, 7, i / 60, i % 60};
    BackupSaved saved = store.save(preset(i), {BackupAction::kImport}, at);
    ASSERT_TRUE(saved.status.ok()) << i;
    EXPECT_EQ(saved.removed, i < 30 ? 0u : 1u) << i;
    made.push_back(saved.path.filename().string());
  }
  std::vector<BackupEntry> entries = store.list();
  ASSERT_EQ(entries.size(), BackupStore::kKeptCount);
  EXPECT_EQ(entries.front().path.filename().string(), made.back());
  EXPECT_EQ(entries.back().path.filename().string(), made[1]);
  EXPECT_FALSE(fs::exists(root / made[0]));
  EXPECT_TRUE(fs::exists(root / "tuning.tuner"));
}

TEST_F(BackupStoreTest, TheBackupAboutToBeReadIsSpared) {
  BackupStore store(root);
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(store.save(preset(i), {BackupAction::kImport}, {2024, 3, 5, 7, 8, i}).status.ok());
  }
  fs::path oldest = store.list().back().path;
  BackupSaved saved = store.save(preset(99), {BackupAction::kImport}, kMorning, oldest);
  ASSERT_TRUE(saved.status.ok());
  EXPECT_EQ(saved.removed, 0u);
  EXPECT_TRUE(fs::exists(oldest));
  EXPECT_EQ(store.list().size(), 31u);

  ASSERT_TRUE(store.save(preset(100), {BackupAction::kImport}, kMorning).status.ok());
  EXPECT_EQ(store.list().size(), 30u) << "the next backup trims again";
  EXPECT_FALSE(fs::exists(oldest));
}

TEST_F(BackupStoreTest, AnUnwritableFolderFailsAndChangesNothing) {
  std::ofstream(root / "blocked") << "a file where the folder should be";
  BackupStore store(root / "blocked" / "backups");
  BackupSaved saved = store.save(preset(1), {BackupAction::kImport}, kMorning);
  EXPECT_FALSE(saved.status.ok());
  EXPECT_TRUE(saved.path.empty());
  EXPECT_TRUE(store.list().empty());

  BackupStore unnamed{fs::path()};
  EXPECT_FALSE(unnamed.save(preset(1), {BackupAction::kImport}, kMorning).status.ok())
      << "no application-data location";
}

}  // namespace
}  // namespace orlivo
