// A live tuning that is not written (the working copy differs from its stored mode) is marked
// beside MODE and on WRITE, and every action that would lose it asks first: closing the window
// and DISCONNECT (write, discard or cancel; save instead of write without a processor), IMPORT
// and the factory reset (it is kept only in the backup), SAVE (what plays or the stored modes).
// Nothing asks while everything is written, and a mode switch stores without a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/model/delay.h"
#include "app/model/edit_history.h"
#include "app/model/effect.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/protocol/device_messages.h"
#include "app/store/data_center.h"
#include "app/ui/about/about_page.h"
#include "app/ui/about/reset_dialog.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/three_way_question.h"
#include "app/ui/home/choice_box.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/source_mode_write.h"
#include "app/ui/home/unwritten_mark.h"
#include "app/ui/home/write_dialog.h"
#include "app/ui/my_home_page.h"
#include "app/ui/top_bar.h"
#include "tests/support/the.h"
#include "tests/ui_home/home_fixture.h"

namespace orlivo::testkit {
namespace {

// How the user answers the question with three answers (first, Enter, second, CANCEL, Esc).
enum class Answer { kWriteButton, kEnter, kDiscard, kCancelButton, kEscape };

// Checks what happens to edits that are not yet stored. SetUp() begins with a working copy equal
// to MODE 1, edit() makes it differ, and a test then closes, disconnects, imports, resets or saves
// and answers the question that comes up. Outcomes are read from the store, the sent frames, the
// backups and the files on disk. Work is queued on the fixture's scheduler, so a test has to let
// it run, through answer(), runAll() or finishFileWork(), before it looks at the results.
class UnwrittenTest : public HomeUiTest {
 protected:
  void SetUp() override {
    DataCenter& store = the<DataCenter>();
    // MODE 1 and MODE 2 hold a tuning; index 4, used further down, is empty and can be written
    // without a question.
    store.savedModes = 0b000011;
    store.modes[0].delays[3] = 200;
    store.modes[1].delays[3] = 300;
    // An equal copy means nothing is unwritten at the start, so the mark and the questions in the
    // tests come from edit() alone.
    store.activeMode = store.modes[0];
    start();
  }

  // A processor connected over the link that has sent its dump, so WRITE is offered.
  void connectProcessor() {
    // The order matters: the link is requested, the plugin reports it as connected, and then the
    // device is started on top of it. The tests that count "disconnect" requests need this link.
    the<BluetoothLECommunicator>().connect("AA:01");
    plugin.sendConnection("AA:01", "connected");
    the<Device>().connect();
    the<Device>().init();
  }
  // An edit of the working copy as the delay page makes it, told once its event is over.
  void edit(double delayMs = 7.5) {
    // The store keeps hundredths of a millisecond: the default 7.5 is stored as 750, and 2.0 as
    // 200, which is MODE 1's stored value.
    the<Delay>().set({3}, delayMs);
    // Runs the work that is already due without moving the clock, so the mark is up to date when
    // edit() returns.
    scheduler.advance(0);
  }
  // Matches by object name because the question for SAVE has the same type. Gives null when no
  // dialog is open or another one is on top, so a wrong question fails the test.
  ThreeWayQuestion* leaveQuestion() const {
    QWidget* dialog = overlay().topDialog();
    return dialog != nullptr && dialog->objectName() == "UnwrittenLeaveQuestion"
               ? qobject_cast<ThreeWayQuestion*>(dialog)
               : nullptr;
  }
  // Matches by name too, as the question before overwriting a mode is also a QuestionDialog.
  QuestionDialog* replaceQuestion() const {
    QWidget* dialog = overlay().topDialog();
    return dialog != nullptr && dialog->objectName() == "UnwrittenReplaceQuestion"
               ? qobject_cast<QuestionDialog*>(dialog)
               : nullptr;
  }
  UnwrittenMark* dotOnWrite() const {
    return sourceModeWrite()->writeButton()->findChild<UnwrittenMark*>();
  }
  // Compares whole frames, so SaveMessage(1) and SaveMessage(4) are counted apart.
  std::size_t framesOf(const Message& message) const {
    const std::vector<std::string> sent = sentHex();
    return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), frameHex(message)));
  }
  // Also brings the page to the front, which a click on one of its buttons needs; calling it
  // therefore changes what the window shows.
  AboutPage* aboutPage() const {
    app->homePage()->setCurrentPage(MyHomePage::kAbout);
    return qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
  }
  // Gives one answer and waits for its effects. The two keys go to whichever widget has the focus,
  // so Enter gives the first answer because the question opens with that button focused.
  void answer(ThreeWayQuestion* question, Answer how) {
    switch (how) {
      case Answer::kWriteButton:
        click(question->firstButton());
        break;
      case Answer::kEnter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
      case Answer::kDiscard:
        click(question->secondButton());
        break;
      case Answer::kCancelButton:
        click(question->cancelButton());
        break;
      case Answer::kEscape:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    }
    // Qt's events come first, as they may queue the work that runAll() then carries out.
    QCoreApplication::processEvents();
    scheduler.runAll();
  }
  void pressDisconnect() {
    click(app->homePage()->topBar()->findChild<ConnectionControl*>()->connectButton());
  }
};

TEST_F(UnwrittenTest, TheMarkShowsWhileTheWorkingCopyDiffersAndGoesWhenItIsSetBack) {
  UnwrittenMark* words = sourceModeWrite()->unwrittenMark();
  ASSERT_NE(words, nullptr);
  ASSERT_NE(dotOnWrite(), nullptr);
  EXPECT_FALSE(words->isVisible());
  EXPECT_FALSE(dotOnWrite()->isVisible());
  // Kept to show that the mark appears in space already set aside and does not push WRITE along.
  const QRect writeBefore = sourceModeWrite()->writeButton()->geometry();

  edit();
  EXPECT_TRUE(words->isVisible());
  EXPECT_TRUE(dotOnWrite()->isVisible());
  EXPECT_EQ(sourceModeWrite()->writeButton()->geometry(), writeBefore) << "nothing moves";
  EXPECT_EQ(accessibleName(words), "not written");
  EXPECT_GT(words->x(), sourceModeWrite()->modeBox()->geometry().right());
  EXPECT_LT(words->geometry().right(), sourceModeWrite()->writeButton()->x());
  // The language changes while the mark is showing, so both marks must update their names in
  // place.
  chooseLanguage("zh");
  EXPECT_EQ(accessibleName(words), "未写入");
  EXPECT_EQ(accessibleName(dotOnWrite()), "未写入");

  edit(2.0);  // the stored value
  EXPECT_FALSE(words->isVisible()) << "compared, not counted";
  EXPECT_FALSE(dotOnWrite()->isVisible());
}

TEST_F(UnwrittenTest, UndoBackToTheStoredValueOrAModeSwitchClearsTheMarkWithoutAQuestion) {
  edit();
  ASSERT_TRUE(sourceModeWrite()->unwrittenMark()->isVisible());
  // Undo takes output 3 from 750 back to 200, which equals MODE 1 again; the mark must follow the
  // comparison although an edit has been made.
  ASSERT_TRUE(the<EditHistory>().undo());
  scheduler.advance(0);
  EXPECT_FALSE(sourceModeWrite()->unwrittenMark()->isVisible());

  edit();
  ASSERT_TRUE(sourceModeWrite()->unwrittenMark()->isVisible());
  the<Effect>().set(1);  // stores the edit in MODE 1 and plays MODE 2
  scheduler.advance(0);
  EXPECT_FALSE(sourceModeWrite()->unwrittenMark()->isVisible());
  EXPECT_EQ(overlay().dialogCount(), 0);
  // The edit was not lost: the switch put 750 into MODE 1 in place of 200.
  EXPECT_EQ(the<DataCenter>().modes[0].delays[3], 750);
}

TEST_F(UnwrittenTest, WriteDialogSaysWhichModesHoldATuning) {
  EXPECT_EQ(WriteDialog::storedText(0b000011).en, "Holding a tuning: MODE 1, MODE 2");
  // Bits 2 and 5 stand for modes 3 and 6, as bit 0 is mode 1.
  EXPECT_EQ(WriteDialog::storedText(0b100100).zh, "已存有调音：模式3、模式6");
  EXPECT_EQ(WriteDialog::storedText(0).en, "No mode holds a tuning yet");
  click(sourceModeWrite()->writeButton());
  auto* dialog = top<WriteDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->storedLine()->text(), "Holding a tuning: MODE 1, MODE 2");
  EXPECT_TRUE(dialog->storedLine()->isVisible());
}

TEST_F(UnwrittenTest, WritingOverAModeThatHoldsATuningAsksFirst) {
  connectProcessor();
  edit();
  click(sourceModeWrite()->writeButton());
  // MODE 2 holds 300 from SetUp(), so the click asks before it touches anything.
  click(top<WriteDialog>()->modeButton(1));
  auto* question = top<QuestionDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->titleLabel()->text(),
            "MODE 2 holds a tuning. Replace it with the live tuning?");
  // Cancelling takes away the question alone: the dialog beneath stays, MODE 2 keeps its 300 and
  // no backup is made.
  click(question->cancelButton());
  scheduler.runAll();
  EXPECT_NE(top<WriteDialog>(), nullptr) << "the user may choose another mode";
  EXPECT_EQ(the<DataCenter>().modes[1].delays[3], 300);
  EXPECT_TRUE(backups.list().empty());

  click(top<WriteDialog>()->modeButton(1));
  click(top<QuestionDialog>()->okButton());
  scheduler.runAll();
  // Agreeing closes both the question and the write dialog.
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_EQ(the<DataCenter>().modes[1].delays[3], 750);
  EXPECT_EQ(framesOf(SaveMessage(1)), 1u);
  EXPECT_EQ(backups.list().size(), 2u) << "the backup and what played";

  click(sourceModeWrite()->writeButton());
  click(top<WriteDialog>()->modeButton(4));  // holds nothing: nothing to ask about
  EXPECT_EQ(overlay().dialogCount(), 0);
  // Index 4 was empty, so the write goes out at once and the dialog closes.
  EXPECT_EQ(framesOf(SaveMessage(4)), 1u);
}

// One way of leaving combined with one answer. In the table below a write comes with leaving,
// while leaving can also happen without a write, after DISCARD.
struct LeaveCase {
  const char* name;
  bool disconnecting;
  Answer answer;
  bool leaves;
  bool writes;
};

class LeaveQuestion : public UnwrittenTest, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  // Starts the leaving without waiting for an answer, so that the test can look at the question
  // first.
  void leave() {
    if (GetParam().disconnecting) {
      pressDisconnect();
    } else {
      app->close();
      QCoreApplication::processEvents();
    }
  }
  // Disconnecting counts as done when exactly one request has reached the link, closing when the
  // window is hidden.
  bool left() const {
    return GetParam().disconnecting ? requestCount("disconnect") == 1 : !app->isVisible();
  }
};

TEST_P(LeaveQuestion, AsksWriteDiscardOrCancel) {
  connectProcessor();
  edit();
  leave();
  ThreeWayQuestion* question = leaveQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_FALSE(left()) << "nothing happens before the answer";
  // The button names the mode it would write, which is the active one, here index 0.
  EXPECT_EQ(question->firstButton()->labelText(), "WRITE TO MODE 1");
  EXPECT_EQ(question->secondButton()->labelText(), "DISCARD");
  EXPECT_EQ(question->cancelButton()->labelText(), "CANCEL");
  // This focus is what makes the Enter cases come out like a click on the first button.
  EXPECT_EQ(QApplication::focusWidget(), question->firstButton());
  answer(question, GetParam().answer);

  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_EQ(left(), GetParam().leaves);
  EXPECT_EQ(framesOf(SaveMessage(0)), GetParam().writes ? 1u : 0u);
  // After a write MODE 1 holds the edited 750; after DISCARD or a cancel it still holds 200, even
  // where the window has closed.
  EXPECT_EQ(the<DataCenter>().modes[0].delays[3], GetParam().writes ? 750 : 200);
  EXPECT_EQ(backups.list().size(), GetParam().writes ? 2u : 0u)
      << "a write over a stored mode is backed up with what played";
}

// Five answers for each of the two ways out. Enter must match the first button and Esc must match
// CANCEL. The names become part of the test names, so they have to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, LeaveQuestion,
    ::testing::Values(LeaveCase{"CloseWrite", false, Answer::kWriteButton, true, true},
                      LeaveCase{"CloseEnter", false, Answer::kEnter, true, true},
                      LeaveCase{"CloseDiscard", false, Answer::kDiscard, true, false},
                      LeaveCase{"CloseCancel", false, Answer::kCancelButton, false, false},
                      LeaveCase{"CloseEscape", false, Answer::kEscape, false, false},
                      LeaveCase{"DisconnectWrite", true, Answer::kWriteButton, true, true},
                      LeaveCase{"DisconnectEnter", true, Answer::kEnter, true, true},
                      LeaveCase{"DisconnectDiscard", true, Answer::kDiscard, true, false},
                      LeaveCase{"DisconnectCancel", true, Answer::kCancelButton, false, false},
                      LeaveCase{"DisconnectEscape", true, Answer::kEscape, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnwrittenTest, NothingAsksWhenEverythingIsWritten) {
  connectProcessor();
  // An edit did take place, but its result equals the stored 200, so there is nothing to lose.
  edit(2.0);  // the stored value again
  pressDisconnect();
  EXPECT_EQ(requestCount("disconnect"), 1u);
  EXPECT_EQ(overlay().dialogCount(), 0);
  // close() gives true when the window really closes; with a question pending it gives false.
  EXPECT_TRUE(app->close());
  EXPECT_FALSE(app->isVisible());
}

// Without a processor nothing can be written: the first answer saves what plays to a file.
struct OfflineCase {
  // fileChosen matters just for the answers that save, as the others do not open the file dialog.
  const char* name;
  Answer answer;
  bool fileChosen;  // the file dialog is answered, not cancelled
  bool closes;
};

class OfflineCloseQuestion : public UnwrittenTest,
                             public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineCloseQuestion, OffersToSaveWhatPlays) {
  edit();
  // Encoded before the question, so the file is compared with what played when the user was asked.
  const Bytes whatPlays = PresetCodec::encode(the<DataCenter>(), PresetContent::kWhatPlays);
  if (GetParam().fileChosen) {
    // Without a queued answer the chooser acts as if the user had cancelled. The name has no
    // ending here and the file is looked for as live.tuner below, so the ending must be added on
    // the way.
    chooser.answers.push_back(pathOf("live"));
  }
  // The close is refused at first; after a successful save or DISCARD the window closes without a
  // second request.
  EXPECT_FALSE(app->close());
  ThreeWayQuestion* question = leaveQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->firstButton()->labelText(), "SAVE…");
  EXPECT_EQ(question->secondButton()->labelText(), "DISCARD");
  answer(question, GetParam().answer);
  // The file is written as queued work, so it has to finish before the file is read.
  finishFileWork();

  const bool saving =
      GetParam().answer == Answer::kWriteButton || GetParam().answer == Answer::kEnter;
  EXPECT_EQ(chooser.requests.size(), saving ? 1u : 0u);
  FileBytes file = readWholeFile(pathOf("live.tuner").toStdString());
  // Two conditions must hold for a file to exist: an answer that saves, and a path chosen in the
  // file dialog.
  EXPECT_EQ(file.status.ok(), saving && GetParam().fileChosen);
  if (file.status.ok()) {
    EXPECT_EQ(file.bytes, whatPlays);
  }
  EXPECT_EQ(app->isVisible(), !GetParam().closes);
  EXPECT_EQ(framesOf(SaveMessage(0)), 0u) << "nothing writes without a processor";
}

// SaveCancelledInTheFileDialog is the case to watch: the user wanted to save but chose no file, so
// the window must stay open or the tuning would be gone.
INSTANTIATE_TEST_SUITE_P(Answers, OfflineCloseQuestion,
                         ::testing::Values(OfflineCase{"Save", Answer::kWriteButton, true, true},
                                           OfflineCase{"SaveCancelledInTheFileDialog",
                                                       Answer::kWriteButton, false, false},
                                           OfflineCase{"Enter", Answer::kEnter, true, true},
                                           OfflineCase{"Discard", Answer::kDiscard, false, true},
                                           OfflineCase{"Cancel", Answer::kCancelButton, false,
                                                       false},
                                           OfflineCase{"Escape", Answer::kEscape, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnwrittenTest, TheQuestionSpeaksChinese) {
  chooseLanguage("zh");
  connectProcessor();
  edit();
  pressDisconnect();
  // The title must speak of disconnecting, since that is what raised the question.
  ThreeWayQuestion* question = leaveQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->firstButton()->labelText(), "写入模式1");
  EXPECT_EQ(question->secondButton()->labelText(), "放弃");
  EXPECT_EQ(question->cancelButton()->labelText(), "取消");
  EXPECT_EQ(accessibleName(question->firstButton()), "写入模式1");
  EXPECT_EQ(question->titleLabel()->text(), "当前调音尚未写入。断开前写入模式1吗？");
}

TEST_F(UnwrittenTest, ImportSaysTheLiveTuningIsKeptOnlyInTheBackupBeforeTheFileIsChosen) {
  edit();
  click(fileButtons()->importButton());
  QuestionDialog* question = replaceQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(chooser.requests.empty()) << "the question comes first";
  // Cancelling ends the import here: the file dialog does not open and no other dialog is left.
  click(question->cancelButton());
  EXPECT_TRUE(chooser.requests.empty());
  EXPECT_EQ(overlay().dialogCount(), 0);

  // No file of this name is created, so the import itself has nothing to load; what counts is the
  // order of the steps and the backup.
  chooser.answers.push_back(pathOf("missing.tuner"));
  click(fileButtons()->importButton());
  click(replaceQuestion()->okButton());
  EXPECT_EQ(chooser.requests.size(), 1u);
  EXPECT_NE(top<ImportDialog>(), nullptr);
  finishFileWork();
  std::vector<BackupEntry> entries = backups.list();
  // One entry holds the stored modes and the other what was playing; the live one comes second in
  // the list.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[1].live);
  // The store is encoded after the import, so this also shows that the failed import left the
  // working copy alone.
  EXPECT_EQ(readWholeFile(entries[1].path.string()).bytes,
            PresetCodec::encode(the<DataCenter>(), PresetContent::kWhatPlays));
}

TEST_F(UnwrittenTest, FactoryResetAsksAboutTheLiveTuningBeforeItsOwnConfirmation) {
  connectProcessor();
  edit();
  click(aboutPage()->resetButton());
  ASSERT_NE(replaceQuestion(), nullptr);
  EXPECT_EQ(replaceQuestion()->titleLabel()->text(),
            "The live tuning is not written. All six modes will be replaced; the live tuning "
            "will be kept only in the backup. Continue?");
  EXPECT_EQ(replaceQuestion()->okButton()->labelText(), "CONTINUE");
  EXPECT_EQ(replaceQuestion()->cancelButton()->labelText(), "CANCEL");
  // Unlike the question on leaving, this one starts on CANCEL, so an Enter pressed too early does
  // not go on towards the reset.
  EXPECT_EQ(QApplication::focusWidget(), replaceQuestion()->cancelButton())
      << "the keyboard starts safe";
  click(replaceQuestion()->cancelButton());
  EXPECT_EQ(overlay().dialogCount(), 0);

  click(aboutPage()->resetButton());
  // Continuing does not reset yet; it leads to the usual confirmation.
  click(replaceQuestion()->okButton());
  EXPECT_NE(top<ResetDialog>(), nullptr);

  // Clears the confirmation away so that the next click on reset starts from a window without
  // dialogs.
  overlay().close(top<ResetDialog>(), false);
  // Sets output 3 back to the stored 200, so the first question has no reason to appear.
  edit(2.0);
  click(aboutPage()->resetButton());
  EXPECT_NE(top<ResetDialog>(), nullptr) << "written: straight to the confirmation";
}

// What the user answers and what the file must then contain; content is not looked at when saves
// is false.
struct SaveCase {
  const char* name;
  Answer answer;  // kWriteButton: WHAT PLAYS, kDiscard: STORED MODES
  bool saves;
  PresetContent content;
};

class SaveQuestion : public UnwrittenTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveQuestion, AsksWhatToSave) {
  edit();
  // Queued in the cancel case as well: that no file appears is then due to the Esc key and not to
  // a missing answer.
  chooser.answers.push_back(pathOf("tuning.tuner"));
  click(fileButtons()->saveButton());
  auto* question = top<ThreeWayQuestion>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->firstButton()->labelText(), "WHAT PLAYS");
  EXPECT_EQ(question->secondButton()->labelText(), "STORED MODES");
  // What to save is settled before the user is asked where.
  EXPECT_TRUE(chooser.requests.empty());
  // The answers are clicked directly, and whatever is not one of the two buttons counts as Esc.
  switch (GetParam().answer) {
    case Answer::kWriteButton:
      click(question->firstButton());
      break;
    case Answer::kDiscard:
      click(question->secondButton());
      break;
    default:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }
  finishFileWork();
  FileBytes file = readWholeFile(pathOf("tuning.tuner").toStdString());
  EXPECT_EQ(file.status.ok(), GetParam().saves);
  if (GetParam().saves) {
    // Saving does not change the store, so encoding it again with the chosen content gives the
    // bytes the file must hold.
    EXPECT_EQ(file.bytes, PresetCodec::encode(the<DataCenter>(), GetParam().content));
  }
}

// The first two cases differ in content alone: after edit() the working copy has 750 where MODE 1
// has 200, so swapped buttons would give the wrong bytes.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestion,
    ::testing::Values(SaveCase{"WhatPlays", Answer::kWriteButton, true, PresetContent::kWhatPlays},
                      SaveCase{"StoredModes", Answer::kDiscard, true, PresetContent::kStoredModes},
                      SaveCase{"Cancel", Answer::kEscape, false, PresetContent::kStoredModes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnwrittenTest, SaveAsksNothingWhenEverythingIsWritten) {
  chooser.answers.push_back(pathOf("tuning.tuner"));
  click(fileButtons()->saveButton());
  // The request is there right after the click, which shows that no question stood in between.
  EXPECT_EQ(chooser.requests.size(), 1u);
  finishFileWork();
  EXPECT_EQ(readWholeFile(pathOf("tuning.tuner").toStdString()).bytes,
            PresetCodec::encode(the<DataCenter>()));
}

}  // namespace
}  // namespace orlivo::testkit
