#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/bytes.h"
#include "app/platform/clock.h"
#include "app/platform/status.h"

namespace orlivo {

class DataCenter;

// The action a backup was made before: each of them replaces stored modes.
enum class BackupAction {
  kImport,        // a preset file was about to be transferred
  kFactoryReset,  // "Restore Factory Configuration" was about to run
  kWrite,         // WRITE was about to overwrite a mode that held a tuning
};

struct BackupReason {
  BackupAction action = BackupAction::kImport;
  // The mode 0..5 a WRITE overwrote; 0 for the other actions.
  int mode = 0;

  bool operator==(const BackupReason&) const = default;
};

// One backup file, as its name describes it.
struct BackupEntry {
  std::filesystem::path path;
  LocalDateTime time;
  // 1 for the first backup made in its second, 2 for the next one in the same second, ...
  int sequence = 1;
  BackupReason reason;
  // The companion that holds what played: the working copy in the active mode's place.
  bool live = false;

  // True when both files belong to one backup (the stored modes and their live companion).
  bool sameBackup(const BackupEntry& other) const {
    return time == other.time && sequence == other.sequence && reason == other.reason;
  }
};

// The bytes of one backup: the stored modes, and what played when that differed from them.
struct BackupContents {
  Bytes stored;
  std::optional<Bytes> live;

  // A backup of `store` as it is now; `live` only while its working copy is not written.
  static BackupContents of(const DataCenter& store);
};

// What a save did: the files written (on success) and how many old files it removed.
struct BackupSaved {
  Status status;
  std::filesystem::path path;
  // The live companion; empty when none was written.
  std::filesystem::path livePath;
  std::size_t removed = 0;
};

// A folder of automatic backups: preset files named after the local date and time they were made
// at and the action they were made before, e.g. "2024-03-05_07-08-09_write-mode3.tuner" (a second
// backup within the same second is "..._07-08-09_2_write-mode3.tuner"). When the working copy was
// not written, the backup has a live companion with the same date, time and number and the action
// suffixed "-live" ("..._import-live.tuner"). Only the most recent kKeptCount backups stay; a
// backup and its companion count as one and go together. Files whose names do not follow this
// pattern are neither listed nor ever removed. A value type holding only the folder's path, so it
// may be copied into work that runs away from the user-interface thread.
class BackupStore {
 public:
  static constexpr std::size_t kKeptCount = 30;
  static constexpr const char* kExtension = ".tuner";

  explicit BackupStore(std::filesystem::path folder) : _folder(std::move(folder)) {}

  const std::filesystem::path& folder() const { return _folder; }

  // The file name of a backup made at `time` before `reason`; `sequence` 1 adds no number;
  // `live` names the live companion.
  static std::string fileName(const LocalDateTime& time, int sequence, const BackupReason& reason,
                              bool live = false);
  // What a file name says, or none when it is not the name of a backup.
  static std::optional<BackupEntry> parse(const std::filesystem::path& path);

  // The backup files in the folder, newest first (by the date and time in their names), each live
  // companion right after its backup; empty when the folder does not exist or cannot be read.
  std::vector<BackupEntry> list() const;

  // Writes `preset` (the bytes of a preset file) as a new backup made at `now` before `reason`,
  // creating the folder when it is missing, through a temporary file renamed into place. Then
  // removes the oldest backups beyond kKeptCount, except `spare` (a backup about to be read). A
  // failed write leaves the folder as it was.
  BackupSaved save(ByteView preset, const BackupReason& reason, const LocalDateTime& now,
                   const std::filesystem::path& spare = {}) const;
  // The same with a live companion when `contents` has one. Both files are written or neither:
  // a companion that cannot be written takes its backup away again.
  BackupSaved save(const BackupContents& contents, const BackupReason& reason,
                   const LocalDateTime& now, const std::filesystem::path& spare = {}) const;

 private:
  // The first sequence number not yet used by a backup made at `time`.
  int nextSequence(const LocalDateTime& time, const std::vector<BackupEntry>& existing) const;
  BackupSaved write(ByteView stored, std::optional<ByteView> live, const BackupReason& reason,
                    const LocalDateTime& now, const std::filesystem::path& spare) const;
  std::size_t removeBeyondKept(const std::filesystem::path& spare) const;

  std::filesystem::path _folder;
};

}  // namespace orlivo
