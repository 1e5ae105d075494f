// ImportFlow: the backup before anything else, the file read whole before it is applied, nothing
// sent for a file that is not a preset or an import nobody wants any more, and the outcome of an
// import cut short.
#include "app/model/import_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/model/import_transfer.h"
#include "app/platform/task_runner.h"
#include "app/presets/backup_store.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

namespace fs = std::filesystem;
using Kind = ImportOutcome::Kind;

// The declaration order of the members matters: the folder exists before the backup store is given
// a path inside it, and the backup store and the task runner are in the context before ImportFlow
// is fetched from it. The copy in before is taken last of these, ahead of anything a test body
// changes.
class ImportFlowTest : public testkit::CoreTest {
 protected:
  ImportFlowTest()
      : backups(context.emplace<BackupStore>(folder.path() / "backups")),
        tasks(context.emplace<TaskRunner, ImmediateTaskRunner>(scheduler)),
        store(context.get<DataCenter>()),
        bus(context.get<BroadcastReceiver>()),
        transfer(context.get<ImportTransfer>()),
        flow(context.get<ImportFlow>()),
        before(store) {
    // The two handlers only record, so a test can tell one data update from several and see which
    // kinds of initialisation were asked for.
    _updates = bus.listen(topics::kDataUpdated, [this](int /*value*/) { ++dataUpdates; });
    _inits = bus.listen(topics::kInitStarted, [this](int value) { initKinds.push_back(value); });
  }

  // A version 6 preset whose stored modes differ from the store's in every mode.
  std::string writePreset(const std::string& name, bool slave = false) {
    // The preset starts as a copy of the store, so it differs only in the values set here. Each
    // mode gets its own delay (100 in mode 0, 101 in mode 1), which makes a skipped or swapped
    // mode show up in the comparison.
    DataCenter preset = store;
    for (int m = 0; m < kModeCount; ++m) {
      preset.modes[m].delays[8] = 100 + m;
    }
    preset.bluetoothSlave = slave;
    // Overwritten by each call: a test that writes two presets can compare the store with the last
    // one only.
    expectedModes = preset.modes;
    return writeFile(name, PresetCodec::encode(preset));
  }
  std::string writeFile(const std::string& name, const Bytes& bytes) {
    const fs::path path = folder.path() / name;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function returns the path.
    EXPECT_TRUE(replaceFile(path.string(), bytes).ok());
    return path.string();
  }
  // Starts an import whose outcome is kept; questions as the run sets them.
  bool start(const std::string& path, ImportFlow::Run run = {}) {
    // Replaces any ended callback the caller had set; the other callbacks of the run pass through
    // untouched.
    run.ended = [this](const ImportOutcome& outcome) { outcomes.push_back(outcome); };
    return flow.start(path, std::move(run));
  }
  // Lets the file work (the backup, then the read) come back, without the acknowledgement's
  // timeout firing.
  void finishFileWork() { scheduler.advance(0); }
  // Slice 0 goes out without an acknowledgement and each acknowledgement releases the next slice,
  // so acknowledge(2) leaves slices 0, 1 and 2 sent.
  void acknowledge(int times) {
    for (int i = 0; i < times; ++i) {
      bus.publish(topics::kImport, kImportAcknowledged);
    }
  }
  // Tests compare the complete list, so an outcome reported twice fails just as a wrong one does.
  std::vector<Kind> outcomeKinds() const {
    std::vector<Kind> kinds;
    for (const ImportOutcome& outcome : outcomes) {
      kinds.push_back(outcome.kind);
    }
    return kinds;
  }
  // Compares with the store as the fixture found it and with every frame since then, so it suits
  // only tests that neither edit the store nor send anything themselves beforehand.
  void expectNothingImported() {
    EXPECT_TRUE(transport.frames.empty());
    EXPECT_EQ(dataUpdates, 0);
    EXPECT_TRUE(store == before);
  }

  testkit::TestFolder folder{"orlivo-import-flow"};
  BackupStore& backups;
  TaskRunner& tasks;
  DataCenter& store;
  BroadcastReceiver& bus;
  ImportTransfer& transfer;
  ImportFlow& flow;
  const DataCenter before;
  decltype(DataCenter::modes) expectedModes{};
  std::vector<ImportOutcome> outcomes;
  int dataUpdates = 0;
  std::vector<int> initKinds;

 private:
  // Declared last and therefore destroyed first, before the counters and the list that their
  // handlers write to.
  Subscription _updates;
  Subscription _inits;
};

TEST_F(ImportFlowTest, BacksUpTheStoreAsItWasThenAppliesTheWholeFileAndSendsTheSlices) {
  store.modes[2].delays[4] = 77;  // what the backup must hold
  // Taken after the edit above; the fixture's own copy does not hold the 77 and could not show
  // that the backup saw it.
  const DataCenter stored = store;
  const std::string path = writePreset("tuning.tuner");
  ASSERT_TRUE(start(path));
  EXPECT_TRUE(transport.frames.empty()) << "nothing goes out before the file is read";
  EXPECT_TRUE(store == stored);

  finishFileWork();
  const std::vector<BackupEntry> written = backups.list();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].reason, BackupReason{BackupAction::kImport});
  DataCenter backedUp;
  // Decoded into a fresh DataCenter, so the comparison below reads what the backup file holds and
  // not what is in memory.
  ASSERT_TRUE(PresetCodec::decode(readWholeFile(written[0].path.string()).bytes, backedUp).ok());
  EXPECT_EQ(backedUp.modes, stored.modes) << "the backup holds the modes the import replaced";

  EXPECT_EQ(store.modes, expectedModes);
  // One notification covers all the modes: listeners are not told of a half-applied file.
  EXPECT_EQ(dataUpdates, 1);
  EXPECT_EQ(sentHex(), std::vector{toHex(ImportMessage(0, the<DeviceState>().protocolVersion)
                                             .build(the<MessageCenter>().scope()))});
  // Seven acknowledgements after slice 0 make eight frames, numbered 0 to 7.
  acknowledge(ImportTransfer::kLastSlice);
  EXPECT_EQ(sentHex().size(), 8u);
  EXPECT_EQ(sentHex().back(), toHex(ImportMessage(7, the<DeviceState>().protocolVersion)
                                        .build(the<MessageCenter>().scope())));
  EXPECT_TRUE(outcomes.empty()) << "a running import has not ended";

  // Sending the last slice does not end the import; the outcome is reported when the progress is
  // closed.
  flow.progressClosed(true);
  EXPECT_EQ(outcomeKinds(), std::vector{Kind::kFinished});
  EXPECT_TRUE(initKinds.empty());
}

// Whatever is wrong with the file, the processor hears nothing and the store stays as it was.
struct InvalidFile {
  const char* name;
  std::optional<std::string> text;  // none: the file does not exist
  bool truncatedPreset = false;
};

class InvalidFiles : public ImportFlowTest, public ::testing::WithParamInterface<InvalidFile> {};

TEST_P(InvalidFiles, SendNothingAndKeepTheStore) {
  // This path is used as it stands when the case writes no file.
  std::string path = (folder.path() / GetParam().name).string();
  // Checked before the text, because the truncated case has no text either and would otherwise
  // leave its file unwritten.
  if (GetParam().truncatedPreset) {
    Bytes bytes = PresetCodec::encode(store);
    // A real preset short by a single byte: its beginning is valid, so it is the length that must
    // give it away.
    bytes.resize(bytes.size() - 1);
    path = writeFile(GetParam().name, bytes);
  } else if (GetParam().text) {
    path = writeFile(GetParam().name, Bytes(GetParam().text->begin(), GetParam().text->end()));
  }
  // The start is accepted even for a bad file. The content is judged after the backup, so the
  // refusal arrives as an outcome and not as this return value.
  ASSERT_TRUE(start(path));
  scheduler.runAll();
  expectNothingImported();
  ASSERT_EQ(outcomeKinds(), std::vector{Kind::kNotAPreset});
  EXPECT_FALSE(outcomes[0].status.ok());
  EXPECT_TRUE(log.capturedContains("preset not imported from " + path));
  EXPECT_EQ(backups.list().size(), 1u) << "the backup came first, as for any import";
}

INSTANTIATE_TEST_SUITE_P(
    Files, InvalidFiles,
    ::testing::Values(InvalidFile{"notes.tuner", "These are my notes, not a tuning.\n"},
                      InvalidFile{"empty.tuner", ""},
                      InvalidFile{"short.tuner", std::nullopt, /*truncatedPreset=*/true},
                      InvalidFile{"missing.tuner", std::nullopt}));

// A folder that cannot be written: the import goes on only when the user says so.
struct BackupFailure {
  const char* name;
  std::optional<bool> answer;  // none: nobody is asked
  bool imported;
};

class FailedBackup : public ImportFlowTest, public ::testing::WithParamInterface<BackupFailure> {
 protected:
  // Runs after the base constructor, so the store's folder path is known, and before any import
  // starts. The temporary stream is closed at the end of its statement, which leaves an ordinary
  // file that blocks the folder.
  FailedBackup() {
    // A file where the folder should be.
    std::ofstream(backups.folder()) << "in the way";
  }
};

TEST_P(FailedBackup, ImportsOnlyWhenTheUserSaysToGoOnWithoutOne) {
  const std::string path = writePreset("tuning.tuner");
  int asked = 0;
  ImportFlow::Run run;
  // With no answer the callback stays unset, and the flow must then treat the silence as a
  // refusal.
  if (GetParam().answer) {
    // Answers from inside the question, so the flow has to cope with being resumed before its own
    // call has returned.
    run.withoutBackup = [&asked, answer = *GetParam().answer](const ImportFlow::Answer& goOn) {
      ++asked;
      goOn(answer);
    };
  }
  ASSERT_TRUE(start(path, run));
  finishFileWork();
  EXPECT_EQ(asked, GetParam().answer ? 1 : 0);
  EXPECT_TRUE(backups.list().empty());
  if (GetParam().imported) {
    EXPECT_EQ(store.modes, expectedModes);
    EXPECT_EQ(sentHex(), std::vector{toHex(ImportMessage(0, the<DeviceState>().protocolVersion)
                                               .build(the<MessageCenter>().scope()))});
    EXPECT_TRUE(outcomes.empty());
  } else {
    expectNothingImported();
    EXPECT_EQ(outcomeKinds(), std::vector{Kind::kCancelled});
  }
  // Expected in all three cases: the failed backup is logged even when the user goes on.
  EXPECT_TRUE(log.capturedContains("backup not saved in"));
}

// The names become part of the test names, so they are limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, FailedBackup,
                         ::testing::Values(BackupFailure{"GoOn", true, true},
                                           BackupFailure{"Cancel", false, false},
                                           BackupFailure{"NobodyToAsk", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportFlowTest, ASecondImportIsRefusedWhileTheBackupOfTheFirstIsWritten) {
  const std::string path = writePreset("tuning.tuner");
  ASSERT_TRUE(start(path));
  // The scheduler has not run yet, so the first import is still at its backup. The single backup
  // and the single frame below show that the refused call left no work behind.
  EXPECT_FALSE(start(path));
  finishFileWork();
  EXPECT_EQ(backups.list().size(), 1u);
  EXPECT_EQ(sentHex(), std::vector{toHex(ImportMessage(0, the<DeviceState>().protocolVersion)
                                             .build(the<MessageCenter>().scope()))});
}

TEST_F(ImportFlowTest, ClosingTheProgressBeforeTheFileIsAppliedAppliesAndSendsNothing) {
  // Closed while the backup is written.
  ASSERT_TRUE(start(writePreset("early.tuner")));
  // The file work is already queued at this point. Running the scheduler afterwards lets it come
  // back, and its result must be dropped.
  flow.progressClosed(false);
  scheduler.runAll();
  expectNothingImported();
  EXPECT_EQ(outcomeKinds(), std::vector{Kind::kCancelled});

  // Closed while the file's question about slave mode waits for its answer.
  outcomes.clear();
  ImportFlow::Answer answer;
  ImportFlow::Run run;
  // Keeps the answer instead of giving it, which holds the import between reading the file and
  // applying it.
  run.slaveMode = [&answer](ImportFlow::Answer yes) { answer = std::move(yes); };
  ASSERT_TRUE(start(writePreset("late.tuner", /*slave=*/true), run));
  finishFileWork();
  ASSERT_TRUE(answer) << "the file would make the processor a slave: the user is asked";
  flow.progressClosed(false);
  // A yes that comes after the closing must not revive the import. The outcome is kDismissed here,
  // against kCancelled for the closing during the backup.
  answer(true);
  scheduler.runAll();
  expectNothingImported();
  EXPECT_EQ(outcomeKinds(), std::vector{Kind::kDismissed});
}

// The file's slave flag is taken only with a yes; without one the processor keeps its own.
class SlaveModeAnswers : public ImportFlowTest,
                         public ::testing::WithParamInterface<std::optional<bool>> {};

TEST_P(SlaveModeAnswers, DecideTheFlagAndTheImportGoesOn) {
  ImportFlow::Run run;
  int asked = 0;
  if (GetParam()) {
    run.slaveMode = [&asked, yes = *GetParam()](const ImportFlow::Answer& answer) {
      ++asked;
      answer(yes);
    };
  }
  ASSERT_TRUE(start(writePreset("slave.tuner", /*slave=*/true), run));
  finishFileWork();
  EXPECT_EQ(asked, GetParam() ? 1 : 0);
  // Without a yes the expected value is the store's own flag, which is false here, so the preset's
  // true would be noticed.
  EXPECT_EQ(store.bluetoothSlave, GetParam().value_or(false));
  // The answer decides the flag alone: the modes are imported in all three cases.
  EXPECT_EQ(store.modes, expectedModes);
  EXPECT_EQ(sentHex(), std::vector{toHex(ImportMessage(0, the<DeviceState>().protocolVersion)
                                             .build(the<MessageCenter>().scope()))});
}

INSTANTIATE_TEST_SUITE_P(Answers, SlaveModeAnswers,
                         ::testing::Values(std::optional<bool>(true), std::optional<bool>(false),
                                           std::optional<bool>()));

TEST_F(ImportFlowTest, AnImportCutShortSaysAfterWhichSliceAndAsksForTheParametersAgain) {
  ASSERT_TRUE(start(writePreset("cut.tuner")));
  finishFileWork();
  acknowledge(2);  // slices 0 to 2 are out
  // The transfer gives up by itself at the time-out, but the flow reports the outcome only once
  // the progress is closed.
  scheduler.advance(ImportTransfer::kAcknowledgementTimeoutMs);
  ASSERT_TRUE(transfer.timedOut());
  flow.progressClosed(false);
  ASSERT_EQ(outcomeKinds(), std::vector{Kind::kStoppedShort});
  // A count, not an index: slices 0, 1 and 2 make 3, the same number the log line below uses.
  EXPECT_EQ(outcomes[0].slicesSent, 3);
  EXPECT_EQ(initKinds, std::vector{static_cast<int>(InitKind::kAfterImportStopped)});
  EXPECT_EQ(sentHex().back(), toHex(InitMessage().build(the<MessageCenter>().scope())));
  EXPECT_TRUE(log.capturedContains("import stopped after slice 3 of 8"));
}

}  // namespace
}  // namespace orlivo
