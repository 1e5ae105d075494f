// SAVE, IMPORT and WRITE through the real buttons, with the file dialogs answered by a script:
// where a save writes, what a failed save leaves, what an import publishes and sends, what a
// file that is not a preset does, and the two halves of WRITE.
#include "app/ui/home/preset_flows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "app/device/device.h"
#include "app/model/delay.h"
#include "app/model/effect.h"
#include "app/model/import_transfer.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/import_message.h"
#include "app/protocol/output_messages.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/connection/init_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/three_way_question.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/delay/delay_phase_page.h"
#include "app/ui/home/choice_box.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/qt_file_chooser.h"
#include "app/ui/home/source_mode_write.h"
#include "app/ui/home/write_dialog.h"
#include "app/ui/input_output/slave_mode_dialog.h"
#include "app/ui/my_home_page.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui_home/home_fixture.h"

namespace orlivo::testkit {
namespace {

// Starts from the default store. Tests queue the file dialog's answers in chooser.answers before
// they press a button; with none queued the dialog counts as cancelled.
class PresetFlowsTest : public HomeUiTest {
 protected:
  void SetUp() override {
    start();
    bus().subscribe(topics::kDataUpdated, [this](int value) { dataUpdates.push_back(value); });
  }

  static BroadcastReceiver& bus() { return the<BroadcastReceiver>(); }
  // Runs the save to its end, file work included, or up to the question it stops at.
  void pressSave() {
    click(fileButtons()->saveButton());
    scheduler.runAll();
  }
  // Unlike pressSave() this does not run the scheduler, because tests look at the state between
  // the opened dialog and the file being read.
  void pressImport() { click(fileButtons()->importButton()); }
  // Answers SAVE's question about a working copy that is not written.
  void saveStoredModesOnly() {
    // Expects the three-way question on top, so it is only for saves made while the working copy
    // differs from its stored mode. A failed assertion ends this helper, not the test.
    auto* question = top<ThreeWayQuestion>();
    ASSERT_NE(question, nullptr);
    click(question->secondButton());
    scheduler.runAll();
  }
  QString toastText() const { return overlay().toast()->text(); }
  // Writes a version 6 preset of `store` to the test's folder.
  QString writePreset(const QString& name, const DataCenter& store) {
    QString path = pathOf(name);
    Bytes bytes = PresetCodec::encode(store);
    EXPECT_TRUE(replaceFile(path.toStdString(), bytes).ok());
    return path;
  }

  // Values published on kDataUpdated since SetUp. Empty means the pages were never told to redraw.
  std::vector<int> dataUpdates;
};

// The name picked in the dialog and the name the file must then have on disk.
struct SaveCase {
  const char* chosen;
  const char* written;
};

class SavePaths : public PresetFlowsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavePaths, PresetExtensionIsAppendedUnlessPresentInAnyLetterCase) {
  chooser.answers.push_back(pathOf(GetParam().chosen));
  pressSave();
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_TRUE(chooser.requests[0].save);
  EXPECT_EQ(chooser.requests[0].title, "Please select an output file:");
  EXPECT_EQ(chooser.requests[0].extension, "tuner");
  // Compares the complete list of files, so a second file under the unsuffixed name or a leftover
  // temporary one fails the test as well.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{GetParam().written});
  EXPECT_EQ(toastText(), QString("Saved ") + GetParam().written);
}

// The suffix counts only as the whole ending: other.tun and kept.tuner.bak still get .tuner added,
// while upper.TUNER and mixed.TuNeR stay as typed.
INSTANTIATE_TEST_SUITE_P(Cases, SavePaths,
                         ::testing::Values(SaveCase{"plain", "plain.tuner"},
                                           SaveCase{"upper.TUNER", "upper.TUNER"},
                                           SaveCase{"mixed.TuNeR", "mixed.TuNeR"},
                                           SaveCase{"lower.tuner", "lower.tuner"},
                                           SaveCase{"other.tun", "other.tun.tuner"},
                                           SaveCase{"kept.tuner.bak", "kept.tuner.bak.tuner"}));

TEST_F(PresetFlowsTest, SavedFileHoldsTheStoredModesAndTheFolderIsOfferedAgain) {
  DataCenter& store = the<DataCenter>();
  // Stored in a mode that is not active, so 321 belongs in the file while the 999 of the working
  // copy does not.
  store.modes[4].delays[2] = 321;
  store.activeMode.delays[2] = 999;  // an unsaved edit of the working copy
  chooser.answers.push_back(pathOf("first"));
  pressSave();
  saveStoredModesOnly();
  FileBytes file = readWholeFile(pathOf("first.tuner").toStdString());
  ASSERT_TRUE(file.status.ok());
  EXPECT_EQ(file.bytes, PresetCodec::encode(store));
  DataCenter read;
  ASSERT_TRUE(PresetCodec::decode(file.bytes, read).ok());
  EXPECT_EQ(read.modes[4].delays[2], 321);
  // Mode index 0 is the active one. If the save had folded the working copy into it, 999 would
  // stand here instead of 0.
  EXPECT_EQ(read.modes[0].delays[2], 0);
  EXPECT_TRUE(transport.frames.empty()) << "a save sends nothing";

  // No answer is queued from here on, so this import and the next save end in cancelled dialogs.
  // They are pressed only to record which folder is offered.
  pressImport();
  click(top<QuestionDialog>()->okButton());  // the live tuning is kept only in the backup
  pressSave();
  saveStoredModesOnly();  // and the file dialogs are cancelled
  // The first save, the import and the second save, in that order; the folder checks below go by
  // these positions.
  ASSERT_EQ(chooser.requests.size(), 3u);
  EXPECT_EQ(chooser.requests[0].folder,
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      << "never the process's working directory";
  // Save and import share one folder: the import starts where the save wrote, and its own
  // cancelled dialog does not change that for the next save.
  EXPECT_EQ(chooser.requests[1].folder, QFileInfo(folder.path()).absoluteFilePath());
  EXPECT_EQ(chooser.requests[2].folder, chooser.requests[1].folder);
  // Asks a newly made object, so the folder must be kept outside the one that did the saving.
  EXPECT_EQ(PresetFlows(context, app.get()).lastFolder(), chooser.requests[1].folder)
      << "remembered for the next run";
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_TRUE(transport.frames.empty());
}

// A dialog that did not know the suffix asked about "car", not car.tuner: the flow asks.
TEST_F(PresetFlowsTest, ANameWithoutTheSuffixReplacesItsFileOnlyAfterAQuestion) {
  const QString existing = writePreset("car.tuner", DataCenter());
  const FileBytes before = readWholeFile(existing.toStdString());
  // Makes the store differ from the existing file; otherwise a replaced file would have the same
  // bytes as a kept one. The working copy is left alone, so SAVE does not ask its three-way
  // question first.
  the<DataCenter>().modes[2].delays[1] = 77;
  // The refusal comes first, while the file is still the original; after a replacement there would
  // be nothing left to compare with.
  for (bool replace : {false, true}) {
    chooser.answers.push_back(pathOf("car"));
    pressSave();
    auto* question = qobject_cast<QuestionDialog*>(overlay().topDialog());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titleLabel()->text(), "car.tuner already exists. Replace it?");
    click(replace ? question->okButton() : question->cancelButton());
    scheduler.runAll();
    const FileBytes after = readWholeFile(existing.toStdString());
    // One check for both rounds: the bytes must be unchanged after CANCEL and changed after OK.
    EXPECT_EQ(after.bytes == before.bytes, !replace);
  }
  EXPECT_EQ(toastText(), "Saved car.tuner");

  chooser.answers.push_back(pathOf("car.tuner"));  // the dialog saw this name: it has asked
  pressSave();
  EXPECT_EQ(overlay().dialogCount(), 0);
}

// Qt's own save dialog with the suffix: typing "car" where car.tuner exists asks about car.tuner.
TEST_F(PresetFlowsTest, QtsSaveDialogAsksAboutTheFileWithItsSuffix) {
  writePreset("car.tuner", DataCenter());
  // The real chooser, not the scripted one, because Qt's own question about an existing file is
  // what is tested here.
  QtFileChooser qtChooser;
  std::vector<QString> chosen;
  qtChooser.chooseSaveFile("Save", folder.path(), "tuner",
                           [&](const QString& path) { chosen.push_back(path); });
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(dialog, nullptr);
  // Qt's internal name for the field of the file name; it exists only in the dialog Qt draws
  // itself, not in a native one.
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText("car");
  // No has to come first: it returns to the open dialog, so Enter can be pressed again, whereas
  // Yes closes it.
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    QString asked;
    // The question runs its own loop inside the dialog's accept; it is answered from there.
    QTimer::singleShot(0, [&] {
      // While the question is up it is the active modal widget, in front of the file dialog found
      // above.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = box->text();
        box->button(answer)->click();
      }
    });
    // Does not return until the question is answered, which is why the timer is set before it.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(asked.startsWith("car.tuner already exists")) << asked.toStdString();
  }
  // One entry only: No must not report a path, and Yes must report the suffixed name rather than
  // the typed one.
  EXPECT_EQ(chosen, std::vector<QString>{QDir(folder.path()).filePath("car.tuner")});
}

// In Chinese, Qt's own file dialog speaks Chinese too.
TEST_F(PresetFlowsTest, QtsFileDialogSpeaksTheActiveLanguage) {
  chooseLanguage("zh");
  QtFileChooser qtChooser;
  qtChooser.chooseSaveFile("保存", folder.path(), "tuner", [](const QString&) {});
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->labelText(QFileDialog::LookIn), "查找范围：");
  EXPECT_EQ(dialog->labelText(QFileDialog::Reject), "取消");
  // Closes this dialog before the next is opened, so that the active modal widget found below is
  // the English one.
  dialog->reject();
  chooseLanguage("en");
  qtChooser.chooseSaveFile("Save", folder.path(), "tuner", [](const QString&) {});
  dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->labelText(QFileDialog::Reject), "Cancel");
  dialog->reject();
}

TEST_F(PresetFlowsTest, FailedSaveSaysSoAndLeavesWhatWasThere) {
  // A folder where the file should go: the final rename cannot replace it.
  QDir(folder.path()).mkdir("taken.tuner");
  // A file inside keeps the folder from being empty and lets the test prove that the failed save
  // did not touch its content.
  QFile inside(pathOf("taken.tuner/keep.txt"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.write("precious");
  inside.close();
  chooser.answers.push_back(pathOf("taken.tuner"));
  pressSave();
  EXPECT_EQ(toastText(), "Save failed");
  EXPECT_TRUE(log.capturedContains("preset not saved"));
  // Lists folders as well as files, since the thing in the way is a folder and a leftover
  // temporary file must show up beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"taken.tuner"})
      << "no temporary file is left behind";
  ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
  EXPECT_EQ(inside.readAll(), "precious");

  chooseLanguage("zh");
  // Fails for a different reason, the parent folders do not exist, and must end in the same
  // notice.
  chooser.answers.push_back(pathOf("missing/folder/x"));
  pressSave();
  EXPECT_EQ(toastText(), "保存失败");
}

TEST_F(PresetFlowsTest, ValidPresetRedrawsEveryPageAndStartsTheTransferWithSliceZero) {
  DataCenter preset = the<DataCenter>();
  for (int m = 0; m < kModeCount; ++m) {
    // Output 9 gets 100 in the first mode, 101 in the second and so on, so the value on the page
    // tells which mode it shows.
    preset.modes[m].delays[8] = 100 + m;
  }
  preset.savedModes = 0b111111;
  QString path = writePreset("tuning.tuner", preset);
  chooser.answers.push_back(path);
  pressImport();
  auto* dialog = top<ImportDialog>();
  ASSERT_NE(dialog, nullptr) << "the dialog opens before the file is read";
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(chooser.requests.at(0).extension, "tuner");

  finishFileWork();
  EXPECT_EQ(dataUpdates, std::vector{0});
  EXPECT_EQ(the<DataCenter>().modes, preset.modes);
  // One frame so far: further slices wait for acknowledgements.
  EXPECT_EQ(sentHex(), std::vector{frameHex(ImportMessage(0, the<DeviceState>().protocolVersion))});
  app->homePage()->setCurrentPage(MyHomePage::kDelayPhase);
  auto* delays = qobject_cast<DelayPhasePage*>(app->homePage()->page(MyHomePage::kDelayPhase));
  // The 100 of the first mode reads as 2.00 on the page; another mode's value would read
  // differently.
  EXPECT_EQ(delays->delayBox(8)->text(), "2.00") << "mode 1 is active again";
  // Index 5 is the sixth mode, selectable because the preset's savedModes has all six bits set.
  EXPECT_TRUE(sourceModeWrite()->modeBox()->itemEnabled(5));

  // Slice 0 is already out, so seven acknowledgements release slices 1 to 7 and make eight frames
  // in all. The dialog closes without waiting for an eighth.
  for (int ack = 1; ack <= 7; ++ack) {
    bus().publish(topics::kImport, kImportAcknowledged);
  }
  EXPECT_EQ(sentHex().back(), frameHex(ImportMessage(7, the<DeviceState>().protocolVersion)));
  EXPECT_EQ(sentHex().size(), 8u);
  EXPECT_EQ(overlay().dialogCount(), 0);
}

TEST_F(PresetFlowsTest, TextFileNamedTunerSendsNothingAndSaysWhy) {
  // The whole store is compared at the end, so a file that is refused halfway through decoding
  // must not leave a part of itself behind.
  DataCenter before = the<DataCenter>();
  QFile text(pathOf("notes.tuner"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("These are my notes, not a tuning.\n");
  text.close();
  chooser.answers.push_back(text.fileName());
  pressImport();
  // The dialog is open although the file is bad, because nothing has been read yet; runAll() does
  // that and closes it.
  EXPECT_NE(top<ImportDialog>(), nullptr);
  scheduler.runAll();
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_TRUE(dataUpdates.empty());
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_EQ(toastText(), "Not a valid preset file");
  EXPECT_TRUE(log.capturedContains("preset not imported from"));
  EXPECT_TRUE(the<DataCenter>() == before);

  chooseLanguage("zh");
  // Cut to zero length: an empty file is refused with the same notice as one with the wrong
  // content.
  QFile::resize(text.fileName(), 0);
  chooser.answers.push_back(text.fileName());
  pressImport();
  scheduler.runAll();
  EXPECT_EQ(toastText(), "不是有效的预设文件");
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(PresetFlowsTest, DismissingTheDialogWhileTheFileIsReadAppliesAndSendsNothing) {
  const DataCenter before = the<DataCenter>();
  DataCenter preset;
  // A value the store does not have, so an import that is applied in spite of the dismissal breaks
  // the comparison below.
  preset.modes[3].delays[4] = 55;
  chooser.answers.push_back(writePreset("late.tuner", preset));
  pressImport();
  // Falls between the choice of the file and its reading. The read may still finish in runAll(),
  // but its result must be dropped.
  clickOutside();
  scheduler.runAll();
  EXPECT_TRUE(dataUpdates.empty()) << "the pages keep showing what the processor holds";
  EXPECT_TRUE(the<DataCenter>() == before);
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(overlay().dialogCount(), 0);
}

// Cut short by the user or by a silent processor: the app says where it stopped and asks the
// processor what it holds now.
TEST_F(PresetFlowsTest, AnImportCutShortSaysWhereAndAsksForTheParametersAgain) {
  the<Device>().connect();
  for (bool dismissed : {true, false}) {
    // Drops the earlier round's frames, so that the last frame checked below belongs to this
    // import.
    transport.frames.clear();
    chooser.answers.push_back(writePreset("cut.tuner", DataCenter()));
    pressImport();
    finishFileWork();
    bus().publish(topics::kImport, kImportAcknowledged);
    bus().publish(topics::kImport, kImportAcknowledged);  // slices 0 to 2 are out
    if (dismissed) {
      clickOutside();
    } else {
      // Exactly the timeout, counted from the last acknowledgement, is enough to end the transfer.
      scheduler.advance(ImportTransfer::kAcknowledgementTimeoutMs);
    }
    // The notice counts from one: slices 0, 1 and 2 are out, so it says 3 of 8.
    EXPECT_EQ(toastText(), "Import stopped after slice 3 of 8");
    EXPECT_NE(top<InitDialog>(), nullptr);
    EXPECT_EQ(sentHex().back(), frameHex(InitMessage()));
    // The transfer is over, so this must not release slice 3. It would land in the middle of the
    // parameter request.
    bus().publish(topics::kImport, kImportAcknowledged);
    EXPECT_EQ(sentHex().back(), frameHex(InitMessage())) << "a late acknowledgement sends nothing";
    clickOutside();  // the initialisation dialog may be closed while the dump is awaited
  }
  chooseLanguage("zh");
  chooser.answers.push_back(writePreset("cut.tuner", DataCenter()));
  pressImport();
  finishFileWork();
  // No acknowledgement was given, so only slice 0 went out and the notice says 1 of 8.
  scheduler.advance(ImportTransfer::kAcknowledgementTimeoutMs);
  EXPECT_EQ(toastText(), "导入在第1/8片后中断");
}

// A file with the slave flag set asks the checkbox's question after it is read, before slice 0.
TEST_F(PresetFlowsTest, AFileThatWouldMakeTheProcessorASlaveAsksFirst) {
  DataCenter preset;
  preset.bluetoothSlave = true;
  const QString path = writePreset("slave.tuner", preset);
  // Starts with the refusal, which leaves the store's flag off; in the second round an on flag can
  // then only come from the file and the consent.
  for (bool yes : {false, true}) {
    transport.frames.clear();
    chooser.answers.push_back(path);
    pressImport();
    finishFileWork();
    auto* question = top<SlaveModeDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(transport.frames.empty()) << "nothing goes out before the answer";
    click(yes ? question->okButton() : question->cancelButton());
    // CANCEL refuses only the slave role, not the import: the flag stays off in the store and
    // slice 0 still goes out.
    EXPECT_EQ(the<DataCenter>().bluetoothSlave, yes);
    EXPECT_EQ(sentHex(),
              std::vector{frameHex(ImportMessage(0, the<DeviceState>().protocolVersion))});
    // Carries the transfer to its last slice, so the flag is checked after the whole import and
    // the next round does not start in the middle of this one.
    for (int ack = 1; ack <= ImportTransfer::kLastSlice; ++ack) {
      bus().publish(topics::kImport, kImportAcknowledged);
    }
    EXPECT_EQ(the<DataCenter>().bluetoothSlave, yes) << "the slices carried the store's flag";
  }
}

TEST_F(PresetFlowsTest, WriteToModeFourStoresThenSendsTheSaveRequest) {
  the<Delay>().set({1}, 0.42);  // still waiting in its coalescing timer
  // Both start at values the checks below reject, so a listener that is never called fails the
  // test instead of passing it.
  bool dialogOpenWhenStored = false;
  std::size_t framesWhenStored = 99;
  NotificationCounter effectChanges(the<Effect>());
  // Takes its readings at the moment the store announces the change, which is how the test sees
  // the order: store first, frames next, dialog closed last.
  ListenerId id = the<Effect>().addListener([&] {
    dialogOpenWhenStored = top<WriteDialog>() != nullptr;
    framesWhenStored = transport.frames.size();
  });
  click(sourceModeWrite()->writeButton());
  auto* dialog = top<WriteDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->titleLabel()->text(), "Select mode");
  // Mode indexes of the upper row. With the one after it below, the columns are modes 1 and 2, 3
  // and 4, 5 and 6.
  const int firstRow[] = {0, 2, 4};
  for (int column = 0; column < 3; ++column) {
    ClickButton* upper = dialog->modeButton(firstRow[column]);
    ClickButton* lower = dialog->modeButton(firstRow[column] + 1);
    EXPECT_EQ(upper->x(), lower->x());
    EXPECT_LT(upper->y(), lower->y());
    EXPECT_TRUE(upper->isEnabled() && lower->isEnabled());
  }
  EXPECT_EQ(dialog->modeButton(3)->labelText(), "MODE 4");
  // Buttons are numbered from zero, so 3 is MODE 4 and also the index in modes[], isSaved() and
  // SaveMessage below.
  click(dialog->modeButton(3));
  // The listener refers to local variables of this test, so it has to be gone before they are.
  the<Effect>().removeListener(id);

  EXPECT_EQ(effectChanges.count, 1);
  EXPECT_TRUE(dialogOpenWhenStored);
  // Nothing had been sent when the store changed; both frames checked below follow after it.
  EXPECT_EQ(framesWhenStored, 0u);
  // The edit given as 0.42 is stored as 42, though its own message was still waiting when the
  // button was pressed.
  EXPECT_EQ(the<DataCenter>().modes[3].delays[1], 42);
  EXPECT_TRUE(the<Effect>().isSaved(3));
  // Writing into another mode does not switch to it: mode 1 stays active.
  EXPECT_EQ(the<Effect>().activeModeIndex(), 0);
  // The order matters: with the save request first, the processor would store the mode without the
  // waiting delay.
  EXPECT_EQ(sentHex(), (std::vector{frameHex(DelayMessage(1)), frameHex(SaveMessage(3))}))
      << "the waiting edit reaches the processor before it stores";
  EXPECT_EQ(overlay().dialogCount(), 0);
}

TEST_F(PresetFlowsTest, DismissedWriteDialogSendsNothing) {
  click(sourceModeWrite()->writeButton());
  // Switched while the dialog is open, so the texts already on screen have to change with the
  // language.
  chooseLanguage("zh");
  EXPECT_EQ(top<WriteDialog>()->titleLabel()->text(), "选中模式");
  EXPECT_EQ(top<WriteDialog>()->modeButton(5)->labelText(), "模式6");
  clickOutside();
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_TRUE(transport.frames.empty());
  // Checks the store as well as the link: a dismissed dialog must not mark a mode as saved.
  EXPECT_FALSE(the<Effect>().isSaved(3));
}

}  // namespace
}  // namespace orlivo::testkit
