/*
 * Keeps a folder of backups whose file names are the only record of them. fileName() writes time,
 * sequence and action into a name and parse() reads them back, so the two must change together. A
 * save lists the folder to find a free sequence, writes the stored modes, then the live companion
 * if there is one, and trims old backups last. Nothing is remembered between calls: list() reads
 * the folder afresh, and its order is what the grouping for trimming relies on.
 */
#include "app/presets/backup_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "app/platform/native_text.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"
#include "app/store/numbering.h"

namespace orlivo {

namespace {

// These words are part of names on disk: after changing one, existing files no longer parse and
// drop out of listing and trimming. None may contain '_', which separates the parts.
constexpr std::string_view kImportToken = "import";
constexpr std::string_view kResetToken = "factory-reset";
constexpr std::string_view kWriteToken = "write-mode";
constexpr std::string_view kLiveSuffix = "-live";
constexpr int kMaxSequence = 9999;

std::string actionToken(const BackupReason& reason) {
  switch (reason.action) {
    case BackupAction::kFactoryReset:
      return std::string(kResetToken);
    case BackupAction::kWrite:
      return std::string(kWriteToken) + std::to_string(reason.mode + 1);
    case BackupAction::kImport:
      break;
  }
  return std::string(kImportToken);
}

std::optional<BackupReason> reasonOf(std::string_view token) {
  if (token == kImportToken) {
    return BackupReason{BackupAction::kImport, 0};
  }
  if (token == kResetToken) {
    return BackupReason{BackupAction::kFactoryReset, 0};
  }
  // Exactly one digit follows, counted from 1: "write-mode3" gives '3' - '1' = 2, while
  // "write-mode0" gives -1 and is refused.
  if (token.size() == kWriteToken.size() + 1 && token.starts_with(kWriteToken)) {
    int mode = token.back() - '1';
    if (mode >= 0 && mode < kModeCount) {
      return BackupReason{BackupAction::kWrite, mode};
    }
  }
  return std::nullopt;
}

// A number of exactly `digits` decimal digits, within [low, high].
std::optional<int> number(std::string_view text, std::size_t digits, int low, int high) {
  if (text.size() != digits) {
    return std::nullopt;
  }
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars() stops quietly at the first non-digit, so "1x" would pass as 1 without the check
  // on `end`.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// "2024-03-05" or "07-08-09": three numbers joined by '-', as wide as `widths` says.
std::optional<std::array<int, 3>> triple(std::string_view text, std::array<std::size_t, 3> widths,
                                         std::array<int, 3> lows, std::array<int, 3> highs) {
  std::array<int, 3> values{};
  for (std::size_t i = 0; i < 3; ++i) {
    // The last part takes all that is left, so "2024-03-05-1" fails on "05-1", four characters
    // where two are due.
    std::size_t dash = i < 2 ? text.find('-') : text.size();
    if (dash == std::string_view::npos) {
      return std::nullopt;
    }
    std::optional<int> value = number(text.substr(0, dash), widths[i], lows[i], highs[i]);
    if (!value) {
      return std::nullopt;
    }
    values[i] = *value;
    // After the last part dash + 1 lies past the end, which remove_prefix() must not be given.
    text.remove_prefix(std::min(text.size(), dash + 1));
  }
  return values;
}

std::optional<LocalDateTime> dateTimeOf(std::string_view date, std::string_view time) {
  auto day = triple(date, {4, 2, 2}, {0, 1, 1}, {9999, 12, 31});
  auto clock = triple(time, {2, 2, 2}, {0, 0, 0}, {23, 59, 59});
  if (!day || !clock) {
    return std::nullopt;
  }
  return LocalDateTime{(*day)[0], (*day)[1], (*day)[2], (*clock)[0], (*clock)[1], (*clock)[2]};
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    std::size_t next = text.find(separator, at);
    parts.push_back(text.substr(at, next == std::string_view::npos ? next : next - at));
    if (next == std::string_view::npos) {
      return parts;
    }
    at = next + 1;
  }
}

// Newest first; a live companion right after its backup, so the files of one backup are
// neighbours.
bool newerFirst(const BackupEntry& a, const BackupEntry& b) {
  if (a.time != b.time) {
    return a.time > b.time;
  }
  if (a.sequence != b.sequence) {
    return a.sequence > b.sequence;
  }
  // Files sharing time and sequence but not action must still not interleave, since backupsOf()
  // joins only neighbours; the token text merely supplies a fixed order.
  if (a.reason != b.reason) {
    return actionToken(a.reason) > actionToken(b.reason);
  }
  return !a.live && b.live;
}

// The files of each backup, newest backup first. A live companion whose backup is gone is a
// backup of its own: it still holds a tuning.
std::vector<std::vector<BackupEntry>> backupsOf(std::vector<BackupEntry> files) {
  // Needs its input in newerFirst() order, because a file is compared only with the latest group.
  std::vector<std::vector<BackupEntry>> backups;
  for (BackupEntry& file : files) {
    if (backups.empty() || !backups.back().front().sameBackup(file)) {
      backups.emplace_back();
    }
    backups.back().push_back(std::move(file));
  }
  return backups;
}

bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a.empty() || b.empty()) {
    return false;
  }
  std::error_code error;
  // Compares the files themselves, so two spellings of one path match; a missing file or an error
  // counts as different.
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

BackupContents BackupContents::of(const DataCenter& store) {
  BackupContents contents{PresetCodec::encode(store), std::nullopt};
  if (!store.activeModeWritten()) {
    contents.live = PresetCodec::encode(store, PresetContent::kWhatPlays);
  }
  return contents;
}

std::string BackupStore::fileName(const LocalDateTime& time, int sequence,
                                  const BackupReason& reason, bool live) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  std::string name = stamp;
  // Number 1 is left out: a second live backup reads
  // "2024-03-05_07-08-09_2_write-mode3-live.tuner", the first has no "_2".
  if (sequence > 1) {
    name += "_" + std::to_string(sequence);
  }
  return name + "_" + actionToken(reason) + (live ? std::string(kLiveSuffix) : "") + kExtension;
}

std::optional<BackupEntry> BackupStore::parse(const std::filesystem::path& path) {
  std::string name = utf8FromPath(path.filename());
  std::string_view text = name;
  if (!text.ends_with(kExtension)) {
    return std::nullopt;
  }
  text.remove_suffix(std::string_view(kExtension).size());
  std::vector<std::string_view> parts = split(text, '_');
  if (parts.size() != 3 && parts.size() != 4) {
    return std::nullopt;
  }
  std::optional<LocalDateTime> time = dateTimeOf(parts[0], parts[1]);
  // Stands for a three-part name; a written "1" is refused below, as the accepted numbers start at
  // 2.
  std::optional<int> sequence = 1;
  if (parts.size() == 4) {
    // Written without leading zeros, so each backup has exactly one name.
    sequence = parts[2].starts_with('0') ? std::nullopt
                                         : number(parts[2], parts[2].size(), 2, kMaxSequence);
  }
  std::string_view action = parts.back();
  // Taken off before reasonOf(), which matches whole tokens: "import-live" becomes "import" with
  // live set.
  const bool live = action.ends_with(kLiveSuffix);
  if (live) {
    action.remove_suffix(kLiveSuffix.size());
  }
  std::optional<BackupReason> reason = reasonOf(action);
  if (!time || !sequence || !reason) {
    return std::nullopt;
  }
  return BackupEntry{path, *time, *sequence, *reason, live};
}

std::vector<BackupEntry> BackupStore::list() const {
  std::vector<BackupEntry> entries;
  std::error_code error;
  std::filesystem::directory_iterator it(_folder, error);
  // A folder that cannot be opened or a failing step ends the loop without throwing, and the
  // entries found so far are returned.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    // Kept apart from `error`, so one entry that cannot be examined is skipped and the listing
    // goes on.
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) {
      continue;
    }
    if (std::optional<BackupEntry> entry = parse(it->path())) {
      entries.push_back(std::move(*entry));
    }
  }
  std::sort(entries.begin(), entries.end(), newerFirst);
  return entries;
}

int BackupStore::nextSequence(const LocalDateTime& time,
                              const std::vector<BackupEntry>& existing) const {
  // Looks at backups of every action and goes one past the highest, leaving gaps alone: with 1 and
  // 3 present the result is 4, which still sorts as the newest.
  int used = 0;
  for (const BackupEntry& entry : existing) {
    if (entry.time == time) {
      used = std::max(used, entry.sequence);
    }
  }
  return used + 1;
}

BackupSaved BackupStore::save(ByteView preset, const BackupReason& reason, const LocalDateTime& now,
                              const std::filesystem::path& spare) const {
  return write(preset, std::nullopt, reason, now, spare);
}

BackupSaved BackupStore::save(const BackupContents& contents, const BackupReason& reason,
                              const LocalDateTime& now, const std::filesystem::path& spare) const {
  std::optional<ByteView> live;
  if (contents.live) {
    live = ByteView(*contents.live);
  }
  return write(contents.stored, live, reason, now, spare);
}

BackupSaved BackupStore::write(ByteView stored, std::optional<ByteView> live,
                               const BackupReason& reason, const LocalDateTime& now,
                               const std::filesystem::path& spare) const {
  if (_folder.empty()) {
    return {Status::failure(ErrorCode::kNoBackupsFolder), {}, {}, 0};
  }
  std::error_code error;
  std::filesystem::create_directories(_folder, error);
  // create_directories() also returns false for a folder that already exists, so the error and a
  // second look decide instead.
  if (error || !std::filesystem::is_directory(_folder, error)) {
    return {
        Status::failure(ErrorCode::kBackupsFolderNotCreated, {utf8FromPath(_folder)}), {}, {}, 0};
  }
  // replaceFile() overwrites a file of the same name, so the number has to be one the listing does
  // not show.
  int sequence = nextSequence(now, list());
  if (sequence > kMaxSequence) {
    return {Status::failure(ErrorCode::kTooManyBackups), {}, {}, 0};
  }
  std::filesystem::path path = _folder / fileName(now, sequence, reason);
  Status written = replaceFile(utf8FromPath(path), stored);
  if (!written.ok()) {
    return {written, {}, {}, 0};
  }
  std::filesystem::path livePath;
  if (live) {
    livePath = _folder / fileName(now, sequence, reason, /*live=*/true);
    Status liveWritten = replaceFile(utf8FromPath(livePath), *live);
    if (!liveWritten.ok()) {
      // Half a backup would look complete in the list while it lacks what was heard.
      std::filesystem::remove(path, error);
      return {liveWritten, {}, {}, 0};
    }
  }
  // Trimming waits until everything is written, so a failed save never costs an older backup; the
  // new one is itself counted.
  return {Status::success(), path, livePath, removeBeyondKept(spare)};
}

std::size_t BackupStore::removeBeyondKept(const std::filesystem::path& spare) const {
  // Counted by backups, not files: a live companion never outlives its backup, and a backup with
  // a companion keeps no fewer neighbours than one without.
  std::vector<std::vector<BackupEntry>> backups = backupsOf(list());
  std::size_t removed = 0;
  // With 32 backups, indexes 30 and 31 are the oldest two; a spared one stays as an extra and
  // pushes no other out.
  for (std::size_t i = kKeptCount; i < backups.size(); ++i) {
    const std::vector<BackupEntry>& files = backups[i];
    if (std::any_of(files.begin(), files.end(),
                    [&spare](const BackupEntry& file) { return samePath(file.path, spare); })) {
      continue;
    }
    for (const BackupEntry& file : files) {
      std::error_code error;
      // Counts files, so a backup with its companion adds 2; a file that cannot be removed stays
      // for a later trim to try again.
      if (std::filesystem::remove(file.path, error)) {
        ++removed;
      }
    }
  }
  return removed;
}

}  // namespace orlivo
