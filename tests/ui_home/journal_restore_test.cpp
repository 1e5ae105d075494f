// The journal in the window: every edit of the connected processor's live tuning reaches it; after
// a connection's dump, a journal of that processor that differs from what it plays is offered back,
// and a restore is one step that undo takes back; the journal follows the processor only once the
// question is answered, and stops when the link goes down.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/device/device.h"
#include "app/model/delay.h"
#include "app/model/edit_history.h"
#include "app/presets/file_bytes.h"
#include "app/presets/tuning_journal.h"
#include "app/protocol/routing_messages.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/processor_identity.h"
#include "app/ui/connection/chosen_device.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/home/source_mode_write.h"
#include "app/ui/home/unwritten_mark.h"
#include "tests/support/the.h"
#include "tests/ui_home/home_fixture.h"

namespace orlivo::testkit {
namespace {

// Two different values for the same output, so playedDelay() tells which tuning plays: 200 is the
// stored one, 750 the journalled one.
constexpr int kStoredDelay = 200;
constexpr int kJournalledDelay = 750;
// The question shows this time without its seconds, as 2024-03-04 18:30.
constexpr LocalDateTime kJournalTime{2024, 3, 4, 18, 30, 0};

// Prepares the store and the chosen device but sends no dump: a test first lays its journal on
// disk and then calls dumpArrives(), since the offer is made when the dump has come.
class JournalRestoreTest : public HomeUiTest {
 protected:
  void SetUp() override {
    DataCenter& store = the<DataCenter>();
    // Bits 0 and 1: the first two modes count as saved.
    store.savedModes = 0b000011;
    store.modes[0].delays[3] = kStoredDelay;
    // Copied after the delay is set, so the working copy equals the stored mode and nothing is
    // unwritten at the start. In the other order 200 would be stored but not played.
    store.activeMode = store.modes[0];
    // Model and firmware are part of the identity that processor() builds; the AnotherFirmware
    // case differs from it in the firmware alone.
    the<DeviceState>().model = "DSP-16";
    the<DeviceState>().firmware = "V1.1";
    // Must be the address and name used in processor(), or the journals written by the tests would
    // belong to another device.
    context.get<ChosenDevice>() = {"AA:01", "Amp"};
    start();
  }

  // Reads DeviceState at the time of the call, so it is the connected processor's identity only
  // after SetUp has filled in model and firmware.
  static ProcessorIdentity processor() {
    return ProcessorIdentity::of("AA:01", "Amp", the<DeviceState>());
  }
  // A journal of `who`, written when the output 4 delay of the working copy was `delaySteps`.
  void journalled(const ProcessorIdentity& who, int delaySteps) {
    // A copy, so the store itself goes on playing 200. Mode index and stored modes are taken over
    // as they are; only the delay in the working copy is replaced.
    DataCenter then = the<DataCenter>();
    then.activeMode.delays[3] = delaySteps;
    std::filesystem::create_directories(journal.folder());
    // A failed assertion here leaves this helper only; the calling test runs on.
    ASSERT_TRUE(replaceFile(journal.pathFor(who).string(),
                            JournalEntry::of(then, who, kJournalTime).encode())
                    .ok());
  }
  // The processor has sent its self-description and its parameters.
  static void dumpArrives() {
    the<Device>().connect();
    the<Device>().init();
  }
  // Null when no dialog is open, and also when the top one is a different dialog.
  QuestionDialog* restoreQuestion() const {
    QWidget* dialog = overlay().topDialog();
    return dialog != nullptr && dialog->objectName() == "JournalRestoreQuestion"
               ? qobject_cast<QuestionDialog*>(dialog)
               : nullptr;
  }
  // Lets the journal's write that waits for the changes to rest go to disk.
  void letTheJournalWrite() {
    // The quiet time has to pass first, because only then is there a write for finishFileWork() to
    // complete.
    scheduler.advance(TuningJournal::kQuietMs);
    finishFileWork();
  }
  // The journal on disk holds what the store plays.
  void expectJournalOfWhatPlays() {
    // Reads the file back instead of asking the running journal, so letTheJournalWrite() has to
    // come before this check.
    JournalRead last = journal.read(processor());
    ASSERT_TRUE(last.status.ok()) << last.status.describe();
    EXPECT_FALSE(last.entry.differsFrom(the<DataCenter>()));
  }
  int playedDelay() const { return the<DataCenter>().activeMode.delays[3]; }
  std::size_t framesOf(const Message& message) const {
    // Counts frames that match the whole message byte for byte; the same kind of message with
    // other content is not counted.
    const std::vector<std::string> sent = sentHex();
    return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), frameHex(message)));
  }
};

TEST_F(JournalRestoreTest, AJournalThatDiffersIsOfferedAndRestoredAsOneUndoStep) {
  journalled(processor(), kJournalledDelay);
  dumpArrives();
  QuestionDialog* question = restoreQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->titleLabel()->text(),
            "This processor plays another tuning than its journal of 2024-03-04 18:30. Restore "
            "the journalled tuning?");
  EXPECT_FALSE(journal.following()) << "the old journal stays until the answer";

  click(question->okButton());
  // No time passes, so work due at once runs while the journal's quiet time has not yet elapsed.
  scheduler.advance(0);
  EXPECT_EQ(playedDelay(), kJournalledDelay);
  EXPECT_FALSE(transport.frames.empty()) << "the processor is moved to the journal";
  ASSERT_TRUE(the<EditHistory>().undoLabel().has_value());
  EXPECT_EQ(the<EditHistory>().undoLabel()->kind, EditKind::kJournalRestore);
  // The restore must be a single step: a second one would make the undo below stop short of the
  // stored tuning.
  EXPECT_EQ(the<EditHistory>().undoCount(), 1u);
  EXPECT_TRUE(sourceModeWrite()->unwrittenMark()->isVisible()) << "restored, not written";
  ASSERT_TRUE(journal.following());
  // The file still holds the old journal's time and content until this write; afterwards it must
  // describe the restored tuning.
  letTheJournalWrite();
  expectJournalOfWhatPlays();

  ASSERT_TRUE(the<EditHistory>().undo());
  EXPECT_EQ(playedDelay(), kStoredDelay);
}

TEST_F(JournalRestoreTest, AJournalOfAnotherModeSwitchesToItBeforeRestoring) {
  DataCenter then = the<DataCenter>();
  // Built by hand because journalled() keeps the store's mode index. This journal says that mode
  // index 1 was active, while the store plays index 0.
  then.activeModeIndex = 1;
  then.activeMode = then.modes[1];
  then.activeMode.delays[3] = kJournalledDelay;
  std::filesystem::create_directories(journal.folder());
  ASSERT_TRUE(replaceFile(journal.pathFor(processor()).string(),
                          JournalEntry::of(then, processor(), kJournalTime).encode())
                  .ok());
  dumpArrives();
  ASSERT_NE(restoreQuestion(), nullptr);
  click(restoreQuestion()->okButton());
  EXPECT_EQ(the<DataCenter>().activeModeIndex, 1);
  EXPECT_EQ(playedDelay(), kJournalledDelay);
  EXPECT_EQ(framesOf(EffectMessage()), 1u) << "the processor plays MODE 2 first";
  ASSERT_TRUE(the<EditHistory>().undo());
  // Undo takes back the tuning but not the switch: index 1 stays active, and its delay returns
  // from 750 to what that mode has stored, not to the 200 of mode index 0.
  EXPECT_EQ(the<DataCenter>().activeModeIndex, 1);
  EXPECT_EQ(playedDelay(), the<DataCenter>().modes[1].delays[3]);
}

TEST_F(JournalRestoreTest, CancelKeepsWhatPlaysAndJournalsItFromNowOn) {
  journalled(processor(), kJournalledDelay);
  dumpArrives();
  ASSERT_NE(restoreQuestion(), nullptr);
  click(restoreQuestion()->cancelButton());
  EXPECT_EQ(playedDelay(), kStoredDelay);
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_FALSE(the<EditHistory>().canUndo());
  ASSERT_TRUE(journal.following());
  // The file held 750 until now. After this write it holds the 200 that plays, so the refused
  // journal is gone from disk.
  letTheJournalWrite();
  expectJournalOfWhatPlays();
}

// Declared ahead because the two types need each other: the parameter's function takes a
// NoQuestion, and NoQuestion derives from an interface over that parameter.
class NoQuestion;

// What lies in the journal folder when the dump arrives, with nothing to offer back.
struct NothingToOffer {
  // Becomes part of the test's name, so it has to be unique among the cases and made of letters,
  // digits or underscores.
  const char* name;
  // Runs after SetUp and before the dump, so it can use processor() and must leave the folder as
  // the dump shall find it.
  std::function<void(NoQuestion&)> before;
};

// The using lines make protected members public, since the case functions below are lambdas
// outside the class and could not reach them otherwise.
class NoQuestion : public JournalRestoreTest, public ::testing::WithParamInterface<NothingToOffer> {
 public:
  using JournalRestoreTest::journalled;
  using JournalRestoreTest::processor;
  using UiTest::journal;
};

TEST_P(NoQuestion, TheDumpIsFollowedAtOnce) {
  GetParam().before(*this);
  dumpArrives();
  EXPECT_EQ(overlay().dialogCount(), 0);
  // Without a question there is no answer to wait for, so following starts with the dump itself.
  EXPECT_TRUE(journal.following());
  EXPECT_EQ(playedDelay(), kStoredDelay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoQuestion,
    ::testing::Values(
        NothingToOffer{"NoJournal", [](NoQuestion&) {}},
        NothingToOffer{"SameTuning",
                       [](NoQuestion& t) { t.journalled(t.processor(), kStoredDelay); }},
        NothingToOffer{"AnotherDevice",
                       [](NoQuestion& t) {
                         // Same name, model and firmware; only the address differs, which is
                         // enough to make it another processor's journal.
                         t.journalled(ProcessorIdentity::of("BB:02", "Amp", the<DeviceState>()),
                                      kJournalledDelay);
                       }},
        NothingToOffer{"AnotherFirmware",
                       [](NoQuestion& t) {
                         ProcessorIdentity older =
                             ProcessorIdentity::of("AA:01", "Amp", the<DeviceState>());
                         // Everything but the firmware matches, V1.0 against the connected V1.1,
                         // so a firmware change alone stops the offer.
                         older.firmware = "V1.0";
                         t.journalled(older, kJournalledDelay);
                       }},
        NothingToOffer{
            "DamagedJournal",
            [](NoQuestion& t) {
              // Three bytes that do not decode as a journal, placed under the right processor's
              // path. They must neither raise a question nor keep the journal from following.
              std::filesystem::create_directories(t.journal.folder());
              ASSERT_TRUE(
                  replaceFile(t.journal.pathFor(t.processor()).string(), Bytes{1, 2, 3}).ok());
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalRestoreTest, EditsReachTheJournalUntilTheLinkGoesDown) {
  dumpArrives();
  ASSERT_TRUE(journal.following());
  // Clears what the dump itself left to write, so that pending() below can only come from the
  // edit.
  letTheJournalWrite();
  the<Delay>().set({3}, 3.0);
  scheduler.advance(0);
  EXPECT_TRUE(journal.pending()) << "the edit waits for the changes to rest";
  letTheJournalWrite();
  EXPECT_FALSE(journal.pending());
  expectJournalOfWhatPlays();

  the<Device>().disconnect();
  EXPECT_FALSE(journal.following());
  // A second, different value: if the journal still followed, this edit would leave a write
  // pending.
  the<Delay>().set({3}, 5.0);
  scheduler.advance(0);
  EXPECT_FALSE(journal.pending()) << "nothing is journalled without a processor";
}

}  // namespace
}  // namespace orlivo::testkit
