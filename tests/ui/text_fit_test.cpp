// Every text the shell, the settings page and the dialogs draw fits the rectangle it is drawn in,
// in both languages: titles and questions wrap inside their panel, labels are never cut.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/model/import_transfer.h"
#include "app/platform/device_link.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/device_state.h"
#include "app/ui/about/change_password_dialog.h"
#include "app/ui/about/rename_dialog.h"
#include "app/ui/about/reset_dialog.h"
#include "app/ui/backups/backup_failed_dialog.h"
#include "app/ui/backups/backups_dialog.h"
#include "app/ui/connection/chosen_device.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/connection/init_dialog.h"
#include "app/ui/controls/outlined_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/my_home_page.h"
#include "app/ui/overlay_host.h"
#include "app/ui/veltrane_app.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using testkit::UiTest;

// One text as it is drawn: the string, its font, the rectangle it must stay in and the flags.
struct DrawnText {
  QString text;
  QFont font;
  QRect area;
  // Alignment and wrapping flags, in the form QFontMetrics::boundingRect() takes.
  int flags;
  // Names the text in a failure message: the object name for a hint, the text itself for buttons
  // and labels.
  QString owner;
};

// The hint of an empty line edit, inside the field's text area.
DrawnText hintOf(QLineEdit* field) {
  // QLineEdit keeps its own initStyleOption() protected, so the option is filled in here by hand.
  // It has to match the field, because the style derives the contents rectangle from it.
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->rect();
  // A frameless field gets a line width of 0, so no frame is taken off its text area.
  option.lineWidth = field->hasFrame()
                         ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                         : 0;
  // The style's rectangle does not account for the field's own text margins; they come off
  // afterwards.
  QRect area = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  return {field->placeholderText(), field->font(), area.marginsRemoved(field->textMargins()),
          static_cast<int>(field->alignment()), field->objectName()};
}

// Every text drawn by the visible widgets under `root`.
std::vector<DrawnText> drawnTexts(QWidget* root) {
  // Looks at the descendants of `root`, not at `root` itself. A widget of some other kind adds
  // nothing, so a new kind of text-drawing control needs its own branch here to be measured.
  std::vector<DrawnText> texts;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    // Also skips a widget whose parent is hidden, such as one on a page that is not showing.
    if (!widget->isVisibleTo(root->window())) {
      continue;
    }
    if (auto* button = qobject_cast<OutlinedButton*>(widget)) {
      texts.push_back({button->labelText(), button->labelFont(), button->labelRect(),
                       Qt::AlignCenter, button->labelText()});
    } else if (auto* label = qobject_cast<TextLabel*>(widget)) {
      texts.push_back(
          {label->text(), label->font(), label->contentsRect(), label->drawFlags(), label->text()});
    } else if (auto* field = qobject_cast<QLineEdit*>(widget);
               field != nullptr && field->text().isEmpty() && !field->placeholderText().isEmpty()) {
      texts.push_back(hintOf(field));
    }
  }
  return texts;
}

class TextFit : public UiTest {
 public:
  // A fixed size, so the rectangles do not depend on the screen the test runs on.
  TextFit() {
    app = std::make_unique<VeltraneApp>(context);
    app->resize(1280, 600);
  }
  // The window goes here, before the base class destructor runs and the context is taken down.
  ~TextFit() override { app.reset(); }

  // A processor whose warranty has run out: the settings page's longest line.
  void describeExpiredProcessor() {
    DeviceState& state = the<DeviceState>();
    state.model = "OV-DSP16";
    state.firmware = "FW-2.1";
    state.activationTime = LocalDateTime{2022, 1, 7, 0, 0, 0};
    the<Device>().connect();
    the<Device>().init();
  }

  // These helpers are public because the lambdas in kScreens are not members of the fixture.
  OverlayHost& overlay() { return *app->overlay(); }
  Scheduler& timers() { return scheduler; }
  void open(DialogPanel* dialog) { dialog->openOn(overlay(), /*dismissible=*/true); }

  std::unique_ptr<VeltraneApp> app;
};

// `show` runs when the window is already visible and the language chosen; it brings up what is to
// be measured.
struct Screen {
  const char* name;
  std::function<void(TextFit&)> show;
};

// Each row is run once per language. The names end up in the test names, so they must still differ
// after everything but letters and digits has become an underscore.
const Screen kScreens[] = {
    {"home page", [](TextFit&) {}},
    {"settings page", [](TextFit& t) { t.app->homePage()->setCurrentPage(MyHomePage::kAbout); }},
    {"device list with password",
     [](TextFit& t) {
       t.open(new DeviceDialog(the<DeviceLink>(), the<Device>(), t.timers(),
                               the<BroadcastReceiver>(), the<ChosenDevice>()));
       // Published after the dialog is opened, so that it is there to receive the verdict and ask
       // for the password.
       the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kPasswordNeeded);
     }},
    {"initialisation",
     [](TextFit& t) { t.open(new InitDialog(the<Device>(), the<BroadcastReceiver>())); }},
    {"import", [](TextFit& t) { t.open(new ImportDialog(the<ImportTransfer>())); }},
    {"factory reset question",
     [](TextFit& t) { t.open(new ResetDialog(the<Device>(), the<BroadcastReceiver>())); }},
    {"change password", [](TextFit& t) { t.open(new ChangePasswordDialog(the<Device>())); }},
    {"rename", [](TextFit& t) { t.open(new RenameDialog(the<Device>())); }},
    {"backups list",
     [](TextFit& t) {
       // Three entries with three different actions, so the description of each is measured.
       t.open(new BackupsDialog(
           {{"a.tuner", {2024, 3, 5, 7, 8, 9}, 1, {BackupAction::kWrite, 5}},
            {"b.tuner", {2024, 3, 4, 7, 8, 9}, 1, {BackupAction::kImport}},
            {"c.tuner", {2024, 3, 3, 7, 8, 9}, 1, {BackupAction::kFactoryReset}}}));
     }},
    {"empty backups list", [](TextFit& t) { t.open(new BackupsDialog({})); }},
    {"backup failed question", [](TextFit& t) { t.open(new BackupFailedDialog()); }},
};

struct FitCase {
  Screen screen;
  const char* language;
};

class TextFitTable : public TextFit, public ::testing::WithParamInterface<FitCase> {};

// The window is shown before the language is chosen, so its texts have to fit after a change in
// place; a dialog is made later, in the chosen language already.
TEST_P(TextFitTable, EveryTextFitsWhereItIsDrawn) {
  describeExpiredProcessor();
  showAndWait(app.get());
  chooseLanguage(GetParam().language);
  GetParam().screen.show(*this);
  // Lets pending layout work finish before the rectangles are read.
  QCoreApplication::processEvents();
  // With a dialog open its texts alone are measured; otherwise those of the whole window.
  QWidget* root = overlay().topDialog() != nullptr ? overlay().topDialog() : app.get();
  const std::vector<DrawnText> texts = drawnTexts(root);
  // Without this, a screen on which no text was found would pass.
  ASSERT_FALSE(texts.empty());
  for (const DrawnText& drawn : texts) {
    if (drawn.text.isEmpty()) {
      continue;
    }
    // Lays the text out in its area with the given flags and returns the space it takes, which may
    // reach outside. Position counts as well as size: a centred text 120 wide in an area 100 wide
    // starting at 0 begins at about -10, and contains() fails.
    QRect needed = QFontMetrics(drawn.font).boundingRect(drawn.area, drawn.flags, drawn.text);
    EXPECT_TRUE(drawn.area.contains(needed))
        << drawn.owner.toStdString() << ": \"" << drawn.text.toStdString() << "\" needs "
        << needed.width() << "x" << needed.height() << " at " << needed.x() << "," << needed.y()
        << " in " << drawn.area.width() << "x" << drawn.area.height() << " at " << drawn.area.x()
        << "," << drawn.area.y();
  }
}

// Pairs the screens with both languages: eleven screens give 22 cases.
std::vector<FitCase> allCases() {
  std::vector<FitCase> cases;
  for (const Screen& screen : kScreens) {
    for (const char* language : {"en", "zh"}) {
      cases.push_back({screen, language});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ScreensInBothLanguages, TextFitTable, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           // GoogleTest accepts letters, digits and underscores in a name, so
                           // "home page" in "en" becomes "home_page_en".
                           std::string name =
                               std::string(info.param.screen.name) + "_" + info.param.language;
                           for (char& c : name) {
                             // isalnum() is undefined for negative values, which a plain char can
                             // hold; hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

}  // namespace
}  // namespace orlivo
