// Pictures of the delay page, the control strip with each drop-down open and with its mark of a
// live tuning not written, the WRITE dialog with its question before overwriting a mode, the
// questions before closing, DISCONNECT, SAVE, IMPORT and the factory reset, the offer of a journal
// that differs from what the processor plays after a connection, the settings page with
// its backups list and the question after a failed backup, in both languages,
// for looking at. They go to $ORLIVO_SCREENSHOT_DIR when it is set (the screenshots script sets
// it), otherwise to a temporary folder that is removed afterwards. Each picture is checked for what
// it must show: the window's size, and something drawn where each named widget sits.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QTest>
#include <fstream>
#include <initializer_list>
#include <set>
#include <utility>

#include "app/device/device.h"
#include "app/presets/backup_store.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/processor_identity.h"
#include "app/ui/about/about_page.h"
#include "app/ui/backups/backup_failed_dialog.h"
#include "app/ui/backups/backup_row.h"
#include "app/ui/backups/backups_dialog.h"
#include "app/ui/bilingual.h"
#include "app/ui/connection/chosen_device.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/control_strip.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/three_way_question.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/delay/delay_phase_page.h"
#include "app/ui/delay/group_tick_box.h"
#include "app/ui/home/choice_box.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/qt_file_chooser.h"
#include "app/ui/home/source_mode_write.h"
#include "app/ui/home/unwritten_mark.h"
#include "app/ui/home/write_dialog.h"
#include "app/ui/my_home_page.h"
#include "app/ui/top_bar.h"
#include "tests/support/the.h"
#include "tests/ui_home/home_fixture.h"

namespace orlivo::testkit {
namespace {

// Draws the main window into images and checks their pixels, once with "en" and once with "zh".
// SetUp() fills the store before start(), so the window opens with its outputs set and a working
// copy that differs from MODE 1. The tests bring up a page or dialog and hand picture() to
// shoot(), which saves the image and counts colours where the listed widgets sit. A test that
// walks through several questions dismisses one before it raises the next.
class HomeScreenshots : public HomeUiTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QString dir = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR");
    // An unset variable and an empty one count alike, because qEnvironmentVariable() gives an
    // empty string for both.
    out = dir.isEmpty() ? temporary.path() : dir;
    chooseLanguage(GetParam());
    DataCenter& store = the<DataCenter>();
    store.masks[5] = 0b0001'0111;  // no coaxial, no WiFi
    // Bits 0, 1 and 3 are set, so MODE 1, MODE 2 and MODE 4 hold a tuning. The WriteDialog test
    // relies on bit 1: its click on modeButton(1) must hit a mode in use to raise the question.
    store.savedModes = 0b001011;
    for (int output = 0; output < kOutputCount; ++output) {
      // The remainder keeps the values within 0 to 1000 and gives neighbouring outputs different
      // numbers: output 5 gets 185 and output 15 gets 555.
      store.activeMode.delays[output] = output * 37 % 1001;
      store.activeMode.phases[output] = output % 3 == 1 ? 1 : 0;
    }
    // Replaces the loop's 111 with the largest value the remainder allows, so it has to come after
    // the loop.
    store.activeMode.delays[3] = 1000;
    start();
  }

  // The window as drawn; an open drop-down's list is painted under its field (the offscreen
  // screen is smaller than the window, so the list's own place on it would be pushed aside).
  QImage picture(QWidget* box = nullptr, QWidget* list = nullptr) {
    // Lets pending layout and paint events finish, so the image shows the state after the last
    // click.
    QCoreApplication::processEvents();
    QImage image = render(app.get());
    if (list != nullptr) {
      // The painter lives in this block so that it has let go of the image before the image is
      // returned.
      QPainter painter(&image);
      painter.drawImage(listArea(box, list).topLeft(), render(list));
    }
    return image;
  }
  // Gives the list's rectangle in window coordinates, starting at the field's lower left corner.
  // picture() paints there and DropDownsOpen counts colours there, so the two agree as long as
  // both use this calculation.
  QRect listArea(QWidget* box, QWidget* list) const {
    return {box->mapTo(app.get(), QPoint(0, box->height())), list->size()};
  }

  // A failed ASSERT in here returns from shoot() alone, and the calling test goes on with its next
  // step. The language ends the file name, as in delay_page_en.png, so the two runs do not
  // overwrite each other's pictures.
  void shoot(const QString& name, const QImage& image, std::initializer_list<QWidget*> shown) {
    QString path = out + "/" + name + "_" + GetParam() + ".png";
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    // The image counts device pixels and the window logical ones: with a ratio of 2, a window of
    // 1000 by 600 must give 2000 by 1200 pixels.
    ASSERT_EQ(image.size() / image.devicePixelRatio(), app->size());
    for (QWidget* widget : shown) {
      ASSERT_NE(widget, nullptr);
      SCOPED_TRACE(widget->objectName().toStdString());
      // Going through global coordinates works for a widget at any depth, while mapTo() would need
      // the window to be its ancestor.
      QRect area(app->mapFromGlobal(widget->mapToGlobal(QPoint())), widget->size());
      // A flat fill has one colour and fails; text or a border adds the second.
      EXPECT_GT(coloursIn(image, area), 1u) << "nothing drawn where it should show";
    }
  }

  // Counts the distinct colours in an area given in logical window coordinates. If the area lies
  // wholly outside the image, the clipped rectangle is empty, the loops do not run and the result
  // is 0, which fails the callers' checks.
  static std::size_t coloursIn(const QImage& image, const QRect& area) {
    std::set<QRgb> colours;
    double scale = image.devicePixelRatio();
    // With a ratio of 2, a widget at (10, 20) of 30 by 8 is read at (20, 40) as 60 by 16 pixels.
    QRect pixels(QPoint(int(area.left() * scale), int(area.top() * scale)),
                 QSize(int(area.width() * scale), int(area.height() * scale)));
    pixels &= image.rect();
    // QRect's bottom() and right() name the last pixel inside, hence the <= in both loops.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      for (int x = pixels.left(); x <= pixels.right(); ++x) {
        colours.insert(image.pixel(x, y));
      }
    }
    return colours.size();
  }

  DelayPhasePage* delayPage() const {
    return qobject_cast<DelayPhasePage*>(app->homePage()->page(MyHomePage::kDelayPhase));
  }

  QTemporaryDir temporary;
  QString out;
};

TEST_P(HomeScreenshots, DelayPage) {
  // The page has to be in front before its group boxes can be clicked.
  click(app->homePage()->controlStrip()->pageButton(MyHomePage::kDelayPhase));
  click(delayPage()->groupBox(0));
  click(delayPage()->groupBox(2));
  shoot("delay_page", picture(),
        {delayPage()->delayBox(0), delayPage()->delayBox(15), delayPage()->polarityButton(9),
         delayPage()->groupBox(2), fileButtons(), sourceModeWrite()});
}

TEST_P(HomeScreenshots, DropDownsOpen) {
  for (ChoiceBox* box : {sourceModeWrite()->sourceBox(), sourceModeWrite()->modeBox()}) {
    box->showPopup();
    // The view sits inside a pop-up window of its own, and that whole window is what gets waited
    // for and painted.
    QWidget* list = box->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QImage image = picture(box, list);
    shoot(box->objectName() == "SourceBox" ? "strip_source_open" : "strip_mode_open", image, {box});
    // The bar is higher than in shoot(): an empty panel with a plain border has two colours and
    // would still fail.
    EXPECT_GT(coloursIn(image, listArea(box, list)), 2u) << "the list is drawn";
    // Closed again so that the next box is pictured with its own list alone.
    box->hidePopup();
  }
}

TEST_P(HomeScreenshots, WriteDialog) {
  click(sourceModeWrite()->writeButton());
  auto* dialog = top<orlivo::WriteDialog>();
  ASSERT_NE(dialog, nullptr);
  shoot("write_dialog", picture(),
        {dialog, dialog->modeButton(0), dialog->modeButton(5), dialog->storedLine()});
  click(dialog->modeButton(1));
  auto* question = top<QuestionDialog>();
  ASSERT_NE(question, nullptr);
  shoot("write_overwrite_question", picture(),
        {question, question->okButton(), question->cancelButton()});
}

// The working copy of SetUp differs from MODE 1: the strip says so beside MODE and on WRITE.
TEST_P(HomeScreenshots, UnwrittenMarkAndQuestions) {
  UnwrittenMark* words = sourceModeWrite()->unwrittenMark();
  UnwrittenMark* dot = sourceModeWrite()->writeButton()->findChild<UnwrittenMark*>();
  ASSERT_TRUE(words->isVisible());
  shoot("strip_not_written", picture(), {words, dot, sourceModeWrite()->modeBox()});

  // The live tuning is not written, so close() raises a question and the window stays up for the
  // steps below.
  app->close();
  auto* offline = top<ThreeWayQuestion>();
  ASSERT_NE(offline, nullptr);
  shoot("close_question_offline", picture(),
        {offline, offline->firstButton(), offline->secondButton(), offline->cancelButton()});
  // The question must be gone before the next action, or the next picture would show the old one.
  clickOutside();

  // From here on there is a processor, so the same close() brings the question with its other set
  // of answers.
  the<Device>().connect();
  the<Device>().init();
  app->close();
  auto* close = top<ThreeWayQuestion>();
  ASSERT_NE(close, nullptr);
  shoot("close_question", picture(),
        {close, close->firstButton(), close->secondButton(), close->cancelButton()});
  clickOutside();

  click(fileButtons()->saveButton());
  auto* save = top<ThreeWayQuestion>();
  ASSERT_NE(save, nullptr);
  shoot("save_question", picture(),
        {save, save->firstButton(), save->secondButton(), save->cancelButton()});
  clickOutside();

  // Once connected, this button disconnects.
  click(app->homePage()->topBar()->findChild<ConnectionControl*>()->connectButton());
  auto* disconnect = top<ThreeWayQuestion>();
  ASSERT_NE(disconnect, nullptr);
  shoot("disconnect_question", picture(),
        {disconnect, disconnect->firstButton(), disconnect->secondButton()});
  clickOutside();

  click(app->homePage()->controlStrip()->pageButton(MyHomePage::kAbout));
  click(qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout))->resetButton());
  // The first thing to come up is the question about the live tuning, not the reset's own
  // confirmation.
  auto* reset = top<QuestionDialog>();
  ASSERT_NE(reset, nullptr);
  shoot("reset_question", picture(), {reset, reset->okButton(), reset->cancelButton()});
}

TEST_P(HomeScreenshots, BackupsOnTheSettingsPage) {
  // Four backups with different times and a mix of reasons; the dialog must then have rows 0 to 3,
  // which is why row(3) is checked below.
  const std::pair<BackupReason, LocalDateTime> made[] = {
      {{BackupAction::kImport}, {2024, 3, 5, 7, 8, 9}},
      {{BackupAction::kWrite, 2}, {2024, 3, 4, 18, 30, 0}},
      {{BackupAction::kFactoryReset}, {2024, 2, 28, 9, 15, 42}},
      {{BackupAction::kImport}, {2024, 2, 27, 21, 3, 11}},
  };
  for (const auto& [reason, time] : made) {
    ASSERT_TRUE(backups.save(PresetCodec::encode(the<DataCenter>()), reason, time).status.ok());
  }
  click(app->homePage()->controlStrip()->pageButton(MyHomePage::kAbout));
  auto* page = qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
  ASSERT_NE(page, nullptr);
  shoot("settings_backups", picture(), {page->backupsButton(), page->resetButton()});
  click(page->backupsButton());
  auto* list = top<BackupsDialog>();
  ASSERT_NE(list, nullptr);
  shoot("backups_dialog", picture(), {list, list->row(0), list->row(3)});
}

TEST_P(HomeScreenshots, JournalRestoreQuestion) {
  // The identity is built from these values and the chosen address and name. They must match what
  // the app finds on connecting, because pathFor() derives the journal's file from the identity.
  the<DeviceState>().model = "DSP-16";
  the<DeviceState>().firmware = "V1.1";
  context.get<ChosenDevice>() = {"AA:01", "Amp"};
  const ProcessorIdentity processor = ProcessorIdentity::of("AA:01", "Amp", the<DeviceState>());
  DataCenter then = the<DataCenter>();
  // SetUp() gave output 5 the value 185, so this single 777 makes the journal differ from what
  // plays.
  then.activeMode.delays[5] = 777;
  std::filesystem::create_directories(journal.folder());
  ASSERT_TRUE(replaceFile(journal.pathFor(processor).string(),
                          JournalEntry::of(then, processor, {2024, 3, 4, 18, 30, 0}).encode())
                  .ok());
  // The journal has to be on disk before this point, as the offer is made on connecting.
  the<Device>().connect();
  the<Device>().init();
  auto* question = top<QuestionDialog>();
  ASSERT_NE(question, nullptr);
  shoot("journal_restore_question", picture(),
        {question, question->okButton(), question->cancelButton()});
}

TEST_P(HomeScreenshots, BackupFailedQuestion) {
  // An ordinary file now occupies the folder's path, so no backup can be created inside it. The
  // temporary stream closes at the end of this statement, before the import starts.
  std::ofstream(backups.folder()) << "in the way";
  chooser.answers.push_back(pathOf("missing.tuner"));
  click(fileButtons()->importButton());
  auto* unwritten = top<QuestionDialog>();
  ASSERT_NE(unwritten, nullptr);
  shoot("unwritten_import_question", picture(),
        {unwritten, unwritten->okButton(), unwritten->cancelButton()});
  // Going on leads to the chooser's prepared answer; the backup is then tried, and fails, in the
  // work that runAll() runs.
  click(unwritten->okButton());
  scheduler.runAll();
  auto* question = top<BackupFailedDialog>();
  ASSERT_NE(question, nullptr);
  shoot("backup_failed", picture(), {question, question->okButton(), question->cancelButton()});
}

// Qt's own save dialog, which speaks the language of the window.
TEST_P(HomeScreenshots, SaveFileDialog) {
  // Uses the real chooser instead of the fixture's scripted one. The call returns with the dialog
  // still open, which lets the test find it as the active modal widget.
  QtFileChooser qtChooser;
  qtChooser.chooseSaveFile(tr2("Please select an output file:", "请选择输出文件："),
                           temporary.path(), "tuner", [](const QString&) {});
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(dialog, nullptr);
  dialog->resize(720, 420);
  QCoreApplication::processEvents();
  // The dialog is a window of its own, so it is rendered directly; shoot() would compare the image
  // with the main window's size.
  const QImage image = render(dialog);
  const QString path = out + "/save_file_dialog_" + GetParam() + ".png";
  EXPECT_TRUE(image.save(path)) << path.toStdString();
  EXPECT_GT(coloursIn(image, QRect(QPoint(), dialog->size())), 1u);
  // Ends the dialog while qtChooser still exists.
  dialog->reject();
}

// The value goes both to chooseLanguage() and into the file names, so it must be a language code
// that also suits a file name.
INSTANTIATE_TEST_SUITE_P(Languages, HomeScreenshots, ::testing::Values("en", "zh"));

}  // namespace
}  // namespace orlivo::testkit
