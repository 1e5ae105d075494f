// A preset file opened from outside (the command line, a second start) is offered by name; only
// CONTINUE imports it, through IMPORT's own flow: its question about a live tuning not written,
// its backup of the stored modes, its notices. CANCEL, a missing file and a file that is not a
// preset leave the store as it was.
#include <gtest/gtest.h>

#include <QFile>

#include "app/presets/backup_store.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/protocol/import_message.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/my_home_page.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui_home/home_fixture.h"

namespace orlivo::testkit {
namespace {

// Fills the store after start() and records data updates, so a test can tell an import that was
// only offered from one that was carried out.
class OpenFileTest : public HomeUiTest {
 protected:
  void SetUp() override {
    start();
    DataCenter& store = the<DataCenter>();
    for (int m = 0; m < kModeCount; ++m) {
      // Gives the modes 40 to 45 in turn. They differ from each other and from a default
      // DataCenter, so replaced modes and wrong backups show up in a comparison.
      store.modes[m].delays[3] = 40 + m;
    }
    store.savedModes = 0b000011;
    store.activeMode = store.modes[store.activeModeIndex];  // written: IMPORT asks nothing more
    the<BroadcastReceiver>().subscribe(topics::kDataUpdated,
                                       [this](int value) { dataUpdates.push_back(value); });
  }

  // Goes in where a path from outside arrives, past the IMPORT button and its file dialog.
  void offer(const QString& path) const { app->homePage()->offerImport(path); }
  // The name is checked because the question about an unwritten tuning is a QuestionDialog too;
  // the type alone would mix them up.
  QuestionDialog* offered() const {
    auto* question = top<QuestionDialog>();
    return question != nullptr && question->objectName() == "OpenedFileQuestion" ? question
                                                                                 : nullptr;
  }
  // Uses EXPECT rather than ASSERT because the function returns a value, and an ASSERT can only
  // leave a void one.
  QString writePreset(const QString& name, const DataCenter& store) const {
    QString path = pathOf(name);
    EXPECT_TRUE(replaceFile(path.toStdString(), PresetCodec::encode(store)).ok());
    return path;
  }
  // Nothing read, applied or sent, and no trace of an import left.
  void expectStoreKept(const DataCenter& before) const {
    EXPECT_TRUE(the<DataCenter>() == before);
    EXPECT_TRUE(dataUpdates.empty());
    EXPECT_TRUE(transport.frames.empty());
    EXPECT_EQ(overlay().dialogCount(), 0);
  }
  QString toastText() const { return overlay().toast()->text(); }

  // Values published on kDataUpdated, in order of arrival; one import adds a single 0.
  std::vector<int> dataUpdates;
};

TEST_F(OpenFileTest, ContinueBacksUpTheStoredModesThenImportsTheFile) {
  // Taken before the import, because the backup has to equal the encoding of this state and the
  // store will have changed by then.
  const DataCenter before = the<DataCenter>();
  DataCenter preset;
  preset.modes[5].delays[7] = 321;
  offer(writePreset("car.tuner", preset));
  QuestionDialog* question = offered();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->titleLabel()->text(),
            "Import car.tuner? All six modes will be replaced; the stored modes are backed up "
            "first.");
  EXPECT_EQ(question->okButton()->labelText(), "CONTINUE");
  // Gives work started too early the chance to finish. Without it the empty backup list would
  // prove nothing.
  finishFileWork();
  EXPECT_TRUE(backups.list().empty()) << "nothing happens before the answer";
  EXPECT_TRUE(transport.frames.empty());

  click(question->okButton());
  EXPECT_NE(top<ImportDialog>(), nullptr);
  finishFileWork();
  const std::vector<BackupEntry> entries = backups.list();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].reason.action, BackupAction::kImport);
  // Byte equality with the earlier state shows that the backup was taken before the modes were
  // replaced; afterwards it would hold 321 and not 40 to 45.
  EXPECT_EQ(readWholeFile(entries[0].path.string()).bytes, PresetCodec::encode(before));
  EXPECT_EQ(the<DataCenter>().modes, preset.modes);
  EXPECT_EQ(dataUpdates, std::vector{0});
  // Only slice 0 goes out, since no acknowledgement is published here to release the next one.
  EXPECT_EQ(sentHex(), std::vector{frameHex(ImportMessage(0, the<DeviceState>().protocolVersion))});
  EXPECT_TRUE(chooser.requests.empty()) << "no file dialog: the file was given";
}

TEST_F(OpenFileTest, CancelOrAClickOutsideImportsNothing) {
  const DataCenter before = the<DataCenter>();
  // A default store differs from the 40 to 45 in the modes, so an import by mistake would break
  // the comparison.
  const QString path = writePreset("car.tuner", DataCenter());
  // Both ways of refusing run on the same path, which also shows that a refused file can be
  // offered again.
  for (bool outside : {false, true}) {
    offer(path);
    ASSERT_NE(offered(), nullptr);
    if (outside) {
      clickOutside();
    } else {
      click(offered()->cancelButton());
    }
    // Runs everything still queued, so an import that merely started late would be seen too.
    scheduler.runAll();
    expectStoreKept(before);
    EXPECT_TRUE(backups.list().empty());
  }
}

// IMPORT's own question comes after the offer, and its backup keeps what plays beside the modes.
TEST_F(OpenFileTest, ALiveTuningNotWrittenIsAskedAboutAsByImport) {
  // Changes the working copy only. SetUp made it equal to its stored mode, so this one value is
  // what makes the second question appear.
  the<DataCenter>().activeMode.delays[9] = 77;
  offer(writePreset("car.tuner", DataCenter()));
  click(offered()->okButton());
  // The answer to the offer opens this question in its place; the import waits for a second
  // consent.
  auto* unwritten = top<QuestionDialog>();
  ASSERT_NE(unwritten, nullptr);
  EXPECT_EQ(unwritten->objectName(), "UnwrittenReplaceQuestion");
  click(unwritten->okButton());
  finishFileWork();
  EXPECT_EQ(backups.list().size(), 2u) << "the stored modes, and what played beside them";
  EXPECT_EQ(the<DataCenter>().modes, DataCenter().modes);
}

TEST_F(OpenFileTest, AMissingFileOrOneThatIsNoPresetSaysSoAndKeepsTheStore) {
  const DataCenter before = the<DataCenter>();
  offer(pathOf("gone.tuner"));
  EXPECT_EQ(offered(), nullptr) << "nothing to offer";
  EXPECT_EQ(toastText(), "Not a valid preset file");
  EXPECT_TRUE(log.capturedContains("no such file"));
  // The path exists here, so a mere check for existence would not be enough to refuse it.
  offer(folder.path());
  EXPECT_EQ(offered(), nullptr) << "a folder is no file either";
  expectStoreKept(before);

  // The name has the right suffix and only the content is wrong. The offer goes by the name, so
  // this file is offered and refused only once it is read.
  QFile text(pathOf("notes.tuner"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("These are my notes, not a tuning.\n");
  text.close();
  // Switched before the offer, so both the question and the later notice have to come in Chinese.
  chooseLanguage("zh");
  offer(text.fileName());
  ASSERT_NE(offered(), nullptr);
  EXPECT_EQ(offered()->titleLabel()->text(),
            "导入 notes.tuner 吗？六个模式都将被替换；已存的模式会先备份。");
  click(offered()->okButton());
  scheduler.runAll();
  EXPECT_EQ(toastText(), "不是有效的预设文件");
  expectStoreKept(before);
}

}  // namespace
}  // namespace orlivo::testkit
