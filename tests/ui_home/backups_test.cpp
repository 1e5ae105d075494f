// Automatic backups through the real window: an IMPORT, a factory reset and a WRITE over a stored
// mode each first save what the store holds, and the file read back equals it; a folder that
// cannot be written shows a toast and asks whether to go on; the settings page lists the backups
// newest first and imports the one chosen, with the mouse or the keyboard.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/device/device.h"
#include "app/model/effect.h"
#include "app/presets/backup_store.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/import_message.h"
#include "app/store/data_center.h"
#include "app/ui/about/about_page.h"
#include "app/ui/about/reset_dialog.h"
#include "app/ui/backups/backup_failed_dialog.h"
#include "app/ui/backups/backup_row.h"
#include "app/ui/backups/backups_dialog.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/source_mode_write.h"
#include "app/ui/home/write_dialog.h"
#include "app/ui/my_home_page.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui_home/home_fixture.h"

namespace orlivo::testkit {
namespace {

// The moment that the expected file names spell as 2024-03-05_07-08-09.
constexpr LocalDateTime kTestClock{2024, 3, 5, 7, 8, 9};

// The press helpers only start an action: its backup is written when the test runs the scheduler
// or finishFileWork, and the action itself follows. Between the two a test can check that nothing
// has been replaced yet.
class BackupsTest : public HomeUiTest {
 protected:
  void SetUp() override { start(); }

  // A store unlike the factory one in every part a preset carries.
  static void makeDistinct(DataCenter& store, int seed) {
    // Each mode gets its own values, so modes stored in the wrong place show up. With seed 100,
    // the mode at index 2 has a delay of 102 and a gain of -120.
    for (int m = 0; m < kModeCount; ++m) {
      store.modes[m].delays[2] = seed + m;
      store.modes[m].eqBands[1][4].gain = -(seed + 10 * m);
    }
    store.source = 3;
    store.bluetoothSlave = true;
    // One bit per mode, lowest first: indices 0 to 2, shown as MODE 1 to MODE 3, count as stored.
    store.savedModes = 0b000111;
    store.inputNames[0] = "Kick";
    store.outputNames[15] = "Sub";
    store.activeMode = store.modes[store.activeModeIndex];  // written: nothing asks
  }
  // Says yes to the question an action asks while the live tuning is not written.
  void confirmUnwritten() {
    // Does nothing when no dialog is open or another one is on top, so the helpers can call it
    // whether or not the question comes up.
    QWidget* dialog = overlay().topDialog();
    if (dialog != nullptr && (dialog->objectName() == "UnwrittenReplaceQuestion" ||
                              dialog->objectName() == "OverwriteModeQuestion")) {
      click(qobject_cast<QuestionDialog*>(dialog)->okButton());
    }
  }
  // The backup at `entry` is the preset SAVE would have written from `before`, and reads back
  // into the same stored modes and device-wide values.
  static void expectBackupOf(const BackupEntry& entry, const DataCenter& before) {
    FileBytes file = readWholeFile(entry.path.string());
    ASSERT_TRUE(file.status.ok()) << entry.path;
    // Equal bytes alone would not notice a field that encode leaves out, so the file is also
    // decoded and compared field by field. The live tuning is not among those fields: it has a
    // backup file of its own.
    EXPECT_EQ(file.bytes, PresetCodec::encode(before));
    // Starts from factory values, from which makeDistinct's differ, so a value that was not read
    // cannot match by chance.
    DataCenter read;
    ASSERT_TRUE(PresetCodec::decode(file.bytes, read).ok());
    EXPECT_EQ(read.modes, before.modes);
    EXPECT_EQ(read.source, before.source);
    EXPECT_EQ(read.bluetoothSlave, before.bluetoothSlave);
    EXPECT_EQ(read.savedModes, before.savedModes);
    EXPECT_EQ(read.inputNames, before.inputNames);
    EXPECT_EQ(read.outputNames, before.outputNames);
  }
  QString writePreset(const QString& name, const DataCenter& store) {
    QString path = pathOf(name);
    EXPECT_TRUE(replaceFile(path.toStdString(), PresetCodec::encode(store)).ok());
    return path;
  }
  void importPreset(const QString& path) {
    // The answer is queued before the click, because the dialog asks for it while the click is
    // handled.
    chooser.answers.push_back(path);
    click(fileButtons()->importButton());
    confirmUnwritten();
  }
  // A processor that has sent its dump, so the factory reset is offered.
  static void initialise() {
    // The connection has to stand before init, which brings the device to the state the reset
    // button needs.
    the<Device>().connect();
    the<Device>().init();
  }
  // Also turns the window to this page, so its widgets are visible and can be clicked.
  AboutPage* aboutPage() const {
    app->homePage()->setCurrentPage(MyHomePage::kAbout);
    return qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
  }
  // The question about unwritten tuning comes before the reset dialog here, while for WRITE it
  // follows the choice of a mode. A failed ASSERT leaves only this helper; the calling test goes
  // on.
  void pressFactoryResetOk() {
    click(aboutPage()->resetButton());
    confirmUnwritten();
    ASSERT_NE(top<ResetDialog>(), nullptr);
    click(top<ResetDialog>()->okButton());
  }
  // `mode` counts from zero: 1 presses the button of MODE 2.
  void pressWrite(int mode) {
    click(sourceModeWrite()->writeButton());
    ASSERT_NE(top<WriteDialog>(), nullptr);
    click(top<WriteDialog>()->modeButton(mode));
    confirmUnwritten();
  }
  // Puts a regular file where the backups folder belongs, so no backup can be written there.
  void blockBackupsFolder() const { std::ofstream(backups.folder()) << "in the way"; }
  // Null when the list did not open, so callers check the result before using it.
  BackupsDialog* openBackupsList() {
    click(aboutPage()->backupsButton());
    return top<BackupsDialog>();
  }
  QString toastText() const { return overlay().toast()->text(); }
};

TEST_F(BackupsTest, ImportBacksUpTheStoredModesBeforeTheFileIsRead) {
  DataCenter& store = the<DataCenter>();
  makeDistinct(store, 100);
  store.activeMode.delays[9] = 77;  // an edit not yet stored by a mode switch or WRITE
  // A full copy, live tuning included, since both backup files are compared with it after the
  // import has replaced the store.
  const DataCenter before = store;
  DataCenter preset;
  makeDistinct(preset, 500);
  importPreset(writePreset("other.tuner", preset));
  EXPECT_NE(top<ImportDialog>(), nullptr) << "the import dialog opens at once";
  // Runs the work the click only queued: the backup first, then the reading of the preset.
  finishFileWork();

  std::vector<BackupEntry> entries = backups.list();
  ASSERT_EQ(entries.size(), 2u) << "the stored modes, and what played beside them";
  EXPECT_EQ(entries[0].path.filename().string(), "2024-03-05_07-08-09_import.tuner");
  EXPECT_EQ(entries[0].reason.action, BackupAction::kImport);
  expectBackupOf(entries[0], before);
  EXPECT_EQ(entries[1].path.filename().string(), "2024-03-05_07-08-09_import-live.tuner");
  EXPECT_TRUE(entries[1].live);
  EXPECT_EQ(readWholeFile(entries[1].path.string()).bytes,
            PresetCodec::encode(before, PresetContent::kWhatPlays));
  EXPECT_EQ(store.modes, preset.modes) << "then the file was imported";
  // Comparing the whole list also proves that nothing else was sent.
  EXPECT_EQ(sentHex(), std::vector{frameHex(ImportMessage(0, the<DeviceState>().protocolVersion))});
}

TEST_F(BackupsTest, FactoryResetBacksUpTheStoredModesFirst) {
  initialise();
  DataCenter& store = the<DataCenter>();
  makeDistinct(store, 200);
  const DataCenter before = store;
  pressFactoryResetOk();
  scheduler.runAll();

  std::vector<BackupEntry> entries = backups.list();
  // One file only: makeDistinct leaves the live tuning equal to its stored mode, so there is no
  // separate live copy to save.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].reason.action, BackupAction::kFactoryReset);
  expectBackupOf(entries[0], before);
  // This mode held a delay of 202 before, so equality with a new ModeModel shows that the reset
  // reached it.
  EXPECT_EQ(store.modes[2], ModeModel()) << "then the store was reset";
  EXPECT_EQ(sentHex(), std::vector{frameHex(ResetMessage())});
}

TEST_F(BackupsTest, WriteOverAStoredModeBacksItUpFirstAndIntoAnEmptyModeDoesNot) {
  DataCenter& store = the<DataCenter>();
  makeDistinct(store, 300);  // modes 1 to 3 hold tunings
  // Makes the live tuning differ from the stored modes: mode index 1 holds a delay of 301 until
  // the write puts 999 there.
  store.activeMode.delays[2] = 999;
  const DataCenter before = store;
  pressWrite(1);
  EXPECT_EQ(store.modes[1], before.modes[1]) << "nothing is stored before the backup is on disk";
  EXPECT_NE(top<WriteDialog>(), nullptr);
  scheduler.runAll();

  std::vector<BackupEntry> entries = backups.list();
  ASSERT_EQ(entries.size(), 2u) << "the working copy was not written: what played goes beside";
  EXPECT_TRUE(entries[1].live);
  // The reason keeps the index 1, while the file name counts from one and says mode2.
  EXPECT_EQ(entries[0].reason, (BackupReason{BackupAction::kWrite, 1}));
  EXPECT_EQ(entries[0].path.filename().string(), "2024-03-05_07-08-09_write-mode2.tuner");
  expectBackupOf(entries[0], before);
  EXPECT_EQ(store.modes[1].delays[2], 999);
  EXPECT_EQ(sentHex(), std::vector{frameHex(SaveMessage(1))});
  EXPECT_EQ(overlay().dialogCount(), 0);

  pressWrite(4);  // MODE 5 holds no tuning: nothing to lose
  scheduler.runAll();
  // Index 4 is not among the stored modes, and the first write has stored the live tuning, so
  // neither calls for another file.
  EXPECT_EQ(backups.list().size(), 2u);
  EXPECT_TRUE(the<Effect>().isSaved(4));
}

// A press that needs a backup while another is still being written is refused, and says so
// (the WRITE dialog was closed by a click outside while its backup was written).
TEST_F(BackupsTest, APressWhileABackupIsWrittenIsRefusedAloud) {
  makeDistinct(the<DataCenter>(), 300);
  // The scheduler is not run, so this backup stays pending through all the presses that follow.
  pressWrite(1);
  // The point lies near the corner of the dialog's parent, outside the dialog, so the click closes
  // it and leaves the backup pending.
  click(overlay().topDialog()->parentWidget(), QPoint(4, 4));
  ASSERT_EQ(overlay().dialogCount(), 0);

  importPreset(writePreset("other.tuner", DataCenter()));
  EXPECT_EQ(overlay().dialogCount(), 0) << "no dialog that opens and closes at once";
  EXPECT_EQ(toastText(), "A backup is still being written");
  chooseLanguage("zh");
  initialise();
  pressFactoryResetOk();
  EXPECT_EQ(toastText(), "备份尚未写完");
  EXPECT_NE(top<ResetDialog>(), nullptr) << "the reset dialog stays for another press";
  scheduler.runAll();
  // The one backup is that of the WRITE: it still reaches the disk, but with its dialog closed the
  // write itself is dropped and no frame goes out.
  EXPECT_EQ(backups.list().size(), 1u);
  EXPECT_TRUE(sentHex().empty());
}

// Runs with a pair: an index into kGuardedActions and whether the user goes on without a backup.
// The using lines make the protected helpers public, because the lambdas in the table are not
// members.
class UnwritableFolder : public BackupsTest,
                         public ::testing::WithParamInterface<std::tuple<int, bool>> {
 public:
  using BackupsTest::importPreset;
  using BackupsTest::pressFactoryResetOk;
  using BackupsTest::pressWrite;
  using BackupsTest::writePreset;
};

// One action that replaces the stored modes: how the test starts it and how it sees it was done.
struct GuardedAction {
  const char* name;
  std::function<void(UnwritableFolder&)> start;
  // Looks for a value in the store that only the finished action puts there, so it is false both
  // before the action and after a cancel.
  std::function<bool()> done;
};

// Each row leaves its own delay in mode 0, where the test first stores 555: the import brings
// 4321, the reset 0 and the write the live 1234.
const GuardedAction kGuardedActions[] = {
    {"import",
     [](UnwritableFolder& t) {
       DataCenter preset;
       preset.modes[0].delays[2] = 4321;
       t.importPreset(t.writePreset("p.tuner", preset));
     },
     [] { return the<DataCenter>().modes[0].delays[2] == 4321; }},
    {"factory reset", [](UnwritableFolder& t) { t.pressFactoryResetOk(); },
     [] { return the<DataCenter>().modes[0].delays[2] == 0; }},
    {"write over mode 1", [](UnwritableFolder& t) { t.pressWrite(0); },
     [] { return the<DataCenter>().modes[0].delays[2] == 1234; }},
};

TEST_P(UnwritableFolder, ShowsTheToastAndAsksWhetherToGoOn) {
  const auto [index, goOn] = GetParam();
  const GuardedAction& action = kGuardedActions[index];
  SCOPED_TRACE(action.name);
  initialise();
  DataCenter& store = the<DataCenter>();
  store.modes[0].delays[2] = 555;
  // Live and stored values differ, so the actions may first ask about the unwritten tuning; the
  // helpers answer that, and the backup question is left to the test.
  store.activeMode.delays[2] = 1234;
  blockBackupsFolder();
  action.start(*this);
  scheduler.runAll();

  EXPECT_EQ(toastText(), "The backup could not be saved");
  auto* question = top<BackupFailedDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->titleLabel()->text(),
            "The backup could not be saved. Go on without a backup?");
  EXPECT_LT(question->cancelButton()->x(), question->okButton()->x());
  EXPECT_EQ(QApplication::focusWidget(), question->cancelButton()) << "the keyboard starts safe";
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(store.modes[0].delays[2], 555);

  click(goOn ? question->okButton() : question->cancelButton());
  // Going on continues through the scheduler again, so the outcome can be judged only after this.
  scheduler.runAll();
  EXPECT_EQ(action.done(), goOn);
  EXPECT_EQ(transport.frames.empty(), !goOn);
  if (!goOn) {
    EXPECT_EQ(overlay().dialogCount(), 0) << "the action's own dialog closed as well";
  }
  EXPECT_TRUE(backups.list().empty());
}

// The indices are listed by hand: a row added to kGuardedActions runs only when its index is added
// here. Three actions with two answers make six runs.
INSTANTIATE_TEST_SUITE_P(Actions, UnwritableFolder,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Bool()));

TEST_F(BackupsTest, AnUnwritableFolderIsSaidInChineseToo) {
  chooseLanguage("zh");
  blockBackupsFolder();
  importPreset(writePreset("p.tuner", DataCenter()));
  scheduler.runAll();
  EXPECT_EQ(toastText(), "备份未能保存");
  auto* question = top<BackupFailedDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->titleLabel()->text(), "备份未能保存。不备份继续吗？");
  EXPECT_EQ(question->okButton()->labelText(), "确定");
  QTest::keyClick(question->cancelButton(), Qt::Key_Escape);
  // Zero dialogs means that the import's own dialog has closed along with the question.
  EXPECT_EQ(overlay().dialogCount(), 0) << "Esc is CANCEL";
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(BackupsTest, SettingsPageListsTheBackupsNewestFirstInBothLanguages) {
  AboutPage* page = aboutPage();
  EXPECT_EQ(page->backupsButton()->labelText(), "Backups");
  EXPECT_EQ(accessibleName(page->backupsButton()), "Backups");
  EXPECT_TRUE(page->backupsButton()->isEnabled()) << "also without a processor";

  BackupsDialog* empty = openBackupsList();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->rowCount(), 0);
  EXPECT_TRUE(empty->hintLabel()->text().startsWith("No backups yet."));
  clickOutside();

  DataCenter store;
  // The three are saved out of time order, March 4, March 5, then November of the year before, so
  // a list in order of saving would fail. Index 2 is shown as MODE 3.
  ASSERT_TRUE(
      backups.save(PresetCodec::encode(store), {BackupAction::kWrite, 2}, {2024, 3, 4, 18, 30, 0})
          .status.ok());
  ASSERT_TRUE(
      backups.save(PresetCodec::encode(store), {BackupAction::kImport}, kTestClock).status.ok());
  ASSERT_TRUE(
      backups
          .save(PresetCodec::encode(store), {BackupAction::kFactoryReset}, {2023, 11, 1, 9, 0, 5})
          .status.ok());
  // Opened again because the first list was closed before there were any backups.
  BackupsDialog* list = openBackupsList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->titleLabel()->text(), "Backups");
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(accessibleName(list->row(0)), "Before IMPORT, 2024-03-05 07:08:09");
  EXPECT_EQ(accessibleName(list->row(1)), "Before WRITE to MODE 3, 2024-03-04 18:30:00");
  EXPECT_EQ(accessibleName(list->row(2)), "Before factory reset, 2023-11-01 09:00:05");
  EXPECT_LT(list->row(0)->y(), list->row(1)->y());

  // The language changes while the list is open, so its title and rows have to be rewritten in
  // place.
  chooseLanguage("zh");
  EXPECT_EQ(list->titleLabel()->text(), "备份");
  EXPECT_EQ(list->row(0)->shownAction(), "导入前");
  EXPECT_EQ(list->row(1)->shownAction(), "写入模式3前");
  EXPECT_EQ(list->row(2)->shownAction(), "恢复出厂设置前");
  EXPECT_EQ(page->backupsButton()->labelText(), "备份");
  clickOutside();
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(BackupsTest, AChosenBackupGoesThroughTheImportFlowAfterABackupOfItsOwn) {
  DataCenter older;
  makeDistinct(older, 10);
  DataCenter newer;
  makeDistinct(newer, 20);
  // Both times lie before the test's clock of 07:08:09, so the backup this import makes is the
  // newest and comes first in the list.
  ASSERT_TRUE(
      backups.save(PresetCodec::encode(older), {BackupAction::kImport}, {2024, 3, 5, 6, 0, 0})
          .status.ok());
  ASSERT_TRUE(
      backups.save(PresetCodec::encode(newer), {BackupAction::kImport}, {2024, 3, 5, 7, 0, 0})
          .status.ok());
  DataCenter& store = the<DataCenter>();
  makeDistinct(store, 30);
  const DataCenter before = store;

  BackupsDialog* list = openBackupsList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), list->row(0)) << "the keyboard starts on the newest";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), list->row(1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_NE(top<ImportDialog>(), nullptr);
  finishFileWork();

  // The second row is the older backup, whose delays start at 10; those of the newer one start at
  // 20, so a wrong row would be noticed.
  EXPECT_EQ(store.modes, older.modes);
  EXPECT_EQ(sentHex(), std::vector{frameHex(ImportMessage(0, the<DeviceState>().protocolVersion))});
  std::vector<BackupEntry> entries = backups.list();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].reason.action, BackupAction::kImport);
  expectBackupOf(entries[0], before);
  EXPECT_TRUE(chooser.requests.empty()) << "no file dialog: the list chose the file";
}

TEST_F(BackupsTest, TheOldestOfThirtyCanBeImportedThoughItsOwnBackupMakesThirtyOne) {
  // One second apart, and each with its own delay: the first saved is the oldest and carries 100,
  // the last 129.
  for (int i = 0; i < static_cast<int>(BackupStore::kKeptCount); ++i) {
    DataCenter state;
    state.modes[0].delays[2] = 100 + i;
    ASSERT_TRUE(
        backups.save(PresetCodec::encode(state), {BackupAction::kImport}, {2024, 3, 4, 12, 0, i})
            .status.ok());
  }
  BackupsDialog* list = openBackupsList();
  ASSERT_EQ(list->rowCount(), 30);
  for (int step = 0; step < 29; ++step) {
    // Focus moves with each press, so the widget is looked up each time; 29 steps lead from row 0
    // to row 29, the oldest.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  }
  ASSERT_EQ(QApplication::focusWidget(), list->row(29));
  EXPECT_FALSE(list->row(29)->visibleRegion().isEmpty()) << "the list scrolls with the focus";
  QTest::keyClick(list->row(29), Qt::Key_Space);
  finishFileWork();
  // Trimming to thirty as soon as the import's own backup was saved would have deleted this very
  // file before it was read.
  EXPECT_EQ(the<DataCenter>().modes[0].delays[2], 100) << "the oldest was read";
  EXPECT_EQ(sentHex(), std::vector{frameHex(ImportMessage(0, the<DeviceState>().protocolVersion))});
  EXPECT_EQ(backups.list().size(), 31u) << "kept until the next backup";
}

}  // namespace
}  // namespace orlivo::testkit
