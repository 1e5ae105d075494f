// The journal of the live tuning: written once a drag rests (and at the latest after a while of
// continuous change), atomically, one file per processor; read back only for that processor;
// compared with what the processor plays after its dump; damaged files fail without harm.
#include "app/presets/tuning_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/presets/file_bytes.h"
#include "app/presets/journal_file.h"
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"
#include "app/store/processor_identity.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

namespace fs = std::filesystem;

// Pause between two moves of a simulated drag. It has to stay below kQuietMs, or each move would
// count as a rest, and the 100 moves of the first test (1600 ms together) have to end before
// kLongestWaitMs, or the longest wait would write in the middle of the drag.
constexpr int kMoveMs = 16;

// Counts the writes the journal hands over, and runs them as the core runner does.
class CountingRunner : public ImmediateTaskRunner {
 public:
  using ImmediateTaskRunner::ImmediateTaskRunner;
  // Counts at hand-over and not at completion, so a write whose done callback is still outstanding
  // is already in posts.
  void post(std::function<void()> work, std::function<void()> done) override {
    ++posts;
    ImmediateTaskRunner::post(std::move(work), std::move(done));
  }
  int posts = 0;
};

// Device identifier, advertised name, model and firmware, in this order.
const ProcessorIdentity kProcessor{"AA:BB:CC:00:11:22", "O&V DSP", "OV-1600", "V2.13"};

class TuningJournalTest : public testkit::CoreTest {
 protected:
  // Builds the journal on first use, so a test can prepare the disk before it exists, as
  // AFailedWriteIsReportedAndLogged does. Later calls return the same object.
  TuningJournal& journal() {
    if (!_journal) {
      _journal.emplace(root / "journal", store, scheduler, runner, clock, log);
    }
    return *_journal;
  }
  // The journal on disk of kProcessor, read as the restore question reads it.
  JournalEntry onDisk() {
    JournalRead read = journal().read(kProcessor);
    // EXPECT and not ASSERT, since a gtest ASSERT cannot stand in a function that returns a value;
    // after a failed read the entry goes back as read() left it.
    EXPECT_TRUE(read.status.ok()) << read.status.describe();
    return read.entry;
  }
  // The directory iterator gives names in no specified order, so comparing the result with a fixed
  // list works for a single file but would need sorting for more.
  std::vector<std::string> filesIn(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  DataCenter& store = the<DataCenter>();
  CountingRunner runner{scheduler};
  // Declared before root, which refers to the path held in here.
  testkit::TestFolder folder{"orlivo-journal"};
  const fs::path& root = folder.path();

 private:
  // Declared last and so destroyed first, while the runner and the folder it works with still
  // exist.
  std::optional<TuningJournal> _journal;
};

TEST_F(TuningJournalTest, ADragIsWrittenOnceItRestsNeverOnItsMoves) {
  journal().noteChanged();
  scheduler.advance(TuningJournal::kQuietMs * 2);
  EXPECT_EQ(runner.posts, 0) << "no processor followed, nothing journalled";

  journal().follow(kProcessor);
  // Moves no time; it runs what is already due, here the end of the write that follow() started.
  scheduler.advance(0);
  ASSERT_EQ(runner.posts, 1) << "following starts with what plays now";
  EXPECT_EQ(onDisk().preset, PresetCodec::encode(store, PresetContent::kWhatPlays));

  // Each change starts the quiet wait anew, and 16 ms later the next one comes, so the wait does
  // not run out during the drag.
  for (int move = 1; move <= 100; ++move) {
    store.activeMode.delays[1] = move;
    journal().noteChanged();
    scheduler.advance(kMoveMs);
  }
  EXPECT_EQ(runner.posts, 1);
  EXPECT_TRUE(journal().pending());
  // The store was still in its default state when follow() wrote it, so a fresh DataCenter encodes
  // to the bytes expected in the file.
  EXPECT_EQ(onDisk().preset, PresetCodec::encode(DataCenter{}, PresetContent::kWhatPlays))
      << "the file still holds the state before the drag";

  // The last move was kMoveMs ago.
  scheduler.advance(TuningJournal::kQuietMs - kMoveMs - 1);
  // kMoveMs from the loop plus kQuietMs - kMoveMs - 1 makes kQuietMs - 1 since the last change, so
  // the next millisecond is the one that writes.
  EXPECT_EQ(runner.posts, 1) << "resting not yet long enough";
  scheduler.advance(1);
  EXPECT_EQ(runner.posts, 2);
  EXPECT_FALSE(journal().pending());
  JournalEntry entry = onDisk();
  EXPECT_EQ(entry.preset, PresetCodec::encode(store, PresetContent::kWhatPlays));
  EXPECT_EQ(entry.processor, kProcessor);
  EXPECT_EQ(entry.time, clock.now());
  EXPECT_EQ(filesIn(root / "journal"), std::vector<std::string>{JournalEntry::fileName(kProcessor)})
      << "no temporary file is left beside it";
}

TEST_F(TuningJournalTest, AChangeThatNeverRestsIsWrittenAtTheLongestWait) {
  journal().follow(kProcessor);
  scheduler.advance(0);
  // The 500 ms between changes must be shorter than the quiet wait, so that the longest wait alone
  // causes the writes after the first.
  for (int at = 0; at < TuningJournal::kLongestWaitMs * 2; at += 500) {
    // Gives -30, -10, -20 and then -30 again for 0, 500, 1000 and 1500, so each step differs from
    // the one before.
    store.activeMode.masterVolume = at % 30 - 30;
    journal().noteChanged();
    scheduler.advance(500);
    // 1 during the first longest wait and 2 during the second. The check allows one more, because
    // the clock already stands at at + 500 and a write may have fallen due within this step.
    const int writesDue = 1 + at / TuningJournal::kLongestWaitMs;
    EXPECT_LE(runner.posts, writesDue + 1) << at;
  }
  EXPECT_EQ(runner.posts, 3) << "following, then one for each longest wait";
}

TEST_F(TuningJournalTest, FlushWritesAtOnceAndAnswersWhenTheFileIsOnDisk) {
  // The optional tells "not answered yet" from "answered with a failure", which a plain Status
  // could not.
  std::optional<Status> idle;
  journal().flush([&](const Status& s) { idle = s; });
  ASSERT_TRUE(idle.has_value()) << "nothing pending: answered at once";

  journal().follow(kProcessor);
  store.activeMode.phases[3] = 1;
  journal().noteChanged();
  std::optional<Status> flushed;
  // follow() had no advance(0) after it, so the end of its write is not delivered yet. The change
  // noted meanwhile needs a second write, and the flush answers for that one.
  journal().flush([&](const Status& s) { flushed = s; });
  EXPECT_FALSE(flushed.has_value()) << "the first write is still under way, the second queued";
  scheduler.advance(0);
  ASSERT_TRUE(flushed.has_value());
  EXPECT_TRUE(flushed->ok());
  EXPECT_EQ(runner.posts, 2);
  EXPECT_EQ(onDisk().preset, PresetCodec::encode(store, PresetContent::kWhatPlays));
  // A quiet timer left over from noteChanged() would later write the same state once more.
  EXPECT_EQ(scheduler.pendingCount(), 0u) << "no write left on a timer";
}

TEST_F(TuningJournalTest, StoppingWritesWhatWaitsAndThenIgnoresChanges) {
  journal().follow(kProcessor);
  store.activeMode.outputVolumes[0] = -350;
  journal().noteChanged();
  // Comes before the quiet wait has run out, so -350 reaches the disk because stopping itself
  // writes the pending change.
  journal().stopFollowing();
  scheduler.advance(0);
  EXPECT_EQ(onDisk().preset, PresetCodec::encode(store, PresetContent::kWhatPlays));
  const int posts = runner.posts;
  journal().noteChanged();
  // Covers the quiet wait as well, so a timer of either kind would show as another post.
  scheduler.advance(TuningJournal::kLongestWaitMs);
  EXPECT_EQ(runner.posts, posts);
  EXPECT_FALSE(journal().following().has_value());
}

TEST_F(TuningJournalTest, AFailedWriteIsReportedAndLogged) {
  // The temporary stream closes at the end of this statement, so the file is in place before
  // journal() is first called. No folder can be made under a name a file holds, and the write
  // fails.
  std::ofstream(root / "journal") << "a file where the folder should be";
  log.startCapture();
  journal().follow(kProcessor);
  std::optional<Status> flushed;
  // No change was noted since follow(), so this waits for the first write and passes on its
  // failure.
  journal().flush([&](const Status& s) { flushed = s; });
  scheduler.advance(0);
  ASSERT_TRUE(flushed.has_value());
  EXPECT_FALSE(flushed->ok());
  EXPECT_FALSE(journal().lastWrite().ok());
  EXPECT_TRUE(log.capturedContains("journal not written"));
}

TEST_F(TuningJournalTest, AWriteEndingAfterTheJournalIsGoneIsHarmless) {
  {
    // A journal of its own, since the fixture's lives until the test ends. The scope closes before
    // advance(0) delivers the end of the write, which then must not touch the destroyed object.
    TuningJournal shortLived(root / "journal", store, scheduler, runner, clock, log);
    shortLived.follow(kProcessor);
  }
  scheduler.advance(0);
  EXPECT_EQ(runner.posts, 1);
}

// Only the same processor gets its journal back: identifier, model and firmware must agree; the
// advertised name is shown, not compared.
TEST_F(TuningJournalTest, AJournalIsReadBackForItsOwnProcessorOnly) {
  journal().follow(kProcessor);
  scheduler.advance(0);

  ProcessorIdentity renamed = kProcessor;
  renamed.name = "";
  EXPECT_TRUE(journal().read(renamed).status.ok()) << "a scan without the name";
  // The name comes from the file, not from the identity asked with, which has none here.
  EXPECT_EQ(journal().read(renamed).entry.processor.name, kProcessor.name);

  // Each of the three variants differs from kProcessor in exactly one compared field, so a field
  // dropped from the comparison makes its own variant fail.
  ProcessorIdentity updated = kProcessor;
  updated.firmware = "V2.14";
  ProcessorIdentity otherUnit = kProcessor;
  otherUnit.deviceId = "AA:BB:CC:00:11:23";
  ProcessorIdentity otherModel = kProcessor;
  otherModel.model = "OV-800";
  for (const ProcessorIdentity& other : {updated, otherUnit, otherModel}) {
    // The identity goes into the file name, so these reads find no file at all; the refusal by
    // content is tested with the copied file below.
    EXPECT_NE(JournalEntry::fileName(other), JournalEntry::fileName(kProcessor));
    JournalRead read = journal().read(other);
    EXPECT_FALSE(read.status.ok()) << other.deviceId << " " << other.model << " " << other.firmware;
    EXPECT_EQ(read.status.code(), ErrorCode::kNoJournal);
    EXPECT_NE(read.status.message().find("no journal"), std::string::npos);
  }

  // A journal under another processor's name (copied by hand, or a clash of names) is refused.
  fs::copy_file(journal().pathFor(kProcessor), journal().pathFor(updated));
  // The name fits the updated firmware but the identity inside still says V2.13, so read() has to
  // check the content too.
  JournalRead misplaced = journal().read(updated);
  EXPECT_FALSE(misplaced.status.ok());
  EXPECT_NE(misplaced.status.message().find("another processor"), std::string::npos);
}

TEST_F(TuningJournalTest, TheIdentityTakesWhatTheProcessorReported) {
  DeviceState state;
  state.model = "OV-1600";
  state.firmware = "V2.13";
  EXPECT_EQ(ProcessorIdentity::of("AA:BB:CC:00:11:22", "O&V DSP", state), kProcessor);
}

// After a power loss the processor plays its stored mode; the journal holds the edit it lost.
TEST_F(TuningJournalTest, TheJournalDiffersFromAProcessorThatLostItsLiveTuning) {
  store.modes[2].eqBands[7][3].gain = -450;
  store.selectMode(2);
  // Edits the playing copy; the stored mode 2 keeps -450, which is what selectMode(2) brings back
  // below.
  store.activeMode.eqBands[7][3].gain = 300;
  store.outputNames[4] = "Door L";
  // A set mute, so that a restored tuning with cleared mutes would show.
  store.mutes[6] = 1;
  const JournalEntry entry = JournalEntry::of(store, kProcessor, clock.now());
  EXPECT_FALSE(entry.differsFrom(store)) << "the journal of what plays now";

  DataCenter afterDump = store;
  afterDump.selectMode(2);  // the edit is gone, the stored mode plays
  afterDump.outputNames[4] = "";
  EXPECT_TRUE(entry.differsFrom(afterDump));
  // Merges two sources: mode and output names from the entry, mutes from the store passed in.
  std::optional<Tuning> restored = entry.liveTuning(afterDump);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->mode, store.activeMode);
  EXPECT_EQ(restored->outputNames[4], "Door L");
  EXPECT_EQ(restored->mutes, afterDump.mutes) << "mutes travel in no preset: kept as they are";

  DataCenter otherMode = store;
  otherMode.selectMode(0, /*save=*/true);
  EXPECT_TRUE(entry.differsFrom(otherMode)) << "the processor plays another mode";
}

TEST_F(TuningJournalTest, AnEntryReadsBackAsItWasWritten) {
  // Index 5 is the last of the six modes, the highest that decode() accepts.
  store.selectMode(5);
  store.activeMode.frequencyMix = {1, 255, 30};
  const JournalEntry written = JournalEntry::of(store, kProcessor, {2025, 11, 30, 23, 59, 58});
  JournalEntry read;
  ASSERT_TRUE(JournalEntry::decode(written.encode(), read).ok());
  EXPECT_EQ(read, written);
  EXPECT_EQ(read.activeModeIndex, 5);
}

// Whatever a file holds, reading it fails with a reason or succeeds; it never reads outside the
// bytes (the sanitizer build watches) and never changes the entry it was given on failure.
TEST_F(TuningJournalTest, DamagedFilesFailWithoutHarm) {
  const JournalEntry good = JournalEntry::of(store, kProcessor, clock.now());
  const Bytes bytes = good.encode();
  struct Case {
    const char* what;
    Bytes bytes;
    ErrorCode code;
  };
  std::vector<Case> cases;
  // The magic, the version and the checksum take 13 bytes.
  for (std::size_t n : {std::size_t{0}, std::size_t{4}, std::size_t{5}, std::size_t{13},
                        bytes.size() / 2, bytes.size() - 9, bytes.size() - 1}) {
    // Cuts at 0, 4 and 5 bytes fail on length. From 13 bytes on the fixed part is complete, and
    // the checksum is what no longer fits.
    cases.push_back({"cut short", Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)),
                     n < 13 ? ErrorCode::kJournalTooShort : ErrorCode::kBadChecksum});
  }
  Bytes flipped = bytes;
  // A third of the way in lies behind the 13 fixed bytes, so magic and version stay intact and the
  // checksum has to notice.
  flipped[bytes.size() / 3] ^= 0x10;
  cases.push_back({"one bit flipped", flipped, ErrorCode::kBadChecksum});
  Bytes longer = bytes;
  longer.push_back(0);
  cases.push_back({"a byte too many", longer, ErrorCode::kBadChecksum});
  Bytes magic = bytes;
  // Magic and version are altered without a new checksum, yet the expected codes name the wrong
  // kind of file and not damage.
  magic[0] = 'X';
  cases.push_back({"not a journal", magic, ErrorCode::kNotAJournal});
  Bytes version = bytes;
  version[4] = 2;
  cases.push_back({"another version", version, ErrorCode::kUnknownJournalVersion});
  JournalEntry badMode = good;
  // encode() runs after the change and writes a matching checksum, so decoding gets as far as the
  // range check: 0 to 5 are valid.
  badMode.activeModeIndex = 6;
  cases.push_back({"mode 7", badMode.encode(), ErrorCode::kValueAboveLimit});
  JournalEntry notAPreset = good;
  // Starts like a version 6 preset but ends after 8 bytes, well before the first mode block at
  // offset 22.
  notAPreset.preset = {'T', 'U', 'N', 'E', 'R', 6, 1, 2};
  cases.push_back({"a preset cut short", notAPreset.encode(), ErrorCode::kJournalPresetUnreadable});
  const Bytes text = {'h', 'e', 'l', 'l', 'o', '\n'};
  // Six bytes are fewer than 13, so the length is reported before the magic is looked at.
  cases.push_back({"a text file", text, ErrorCode::kJournalTooShort});

  for (const Case& c : cases) {
    JournalEntry out;
    // A marker value: if decode() wrote fields before it had checked them all, the 3 would be gone
    // after a failure.
    out.activeModeIndex = 3;
    Status status = JournalEntry::decode(c.bytes, out);
    EXPECT_FALSE(status.ok()) << c.what << " (" << c.bytes.size() << " bytes)";
    EXPECT_EQ(status.code(), c.code) << c.what << ": " << status.describe();
    EXPECT_FALSE(status.message().empty()) << c.what;
    EXPECT_EQ(out.activeModeIndex, 3) << c.what;
    EXPECT_TRUE(out.preset.empty()) << c.what;
  }
  for (std::size_t n = 0; n < 80; ++n) {
    JournalEntry out;
    EXPECT_FALSE(JournalEntry::decode(ByteView(bytes).first(n), out).ok()) << n;
  }

  // On disk: the restore question gets a failure, nothing more.
  fs::create_directories(journal().folder());
  // Stored under the name read() looks up for kProcessor, so the file is found and decoded. Binary
  // mode keeps Windows from altering newline bytes.
  std::ofstream(journal().pathFor(kProcessor), std::ios::binary)
      .write(reinterpret_cast<const char*>(flipped.data()), static_cast<long>(flipped.size()));
  JournalRead read = journal().read(kProcessor);
  EXPECT_EQ(read.status.code(), ErrorCode::kBadChecksum);
  EXPECT_NE(read.status.message().find("damaged"), std::string::npos) << read.status.describe();
}

}  // namespace
}  // namespace orlivo
