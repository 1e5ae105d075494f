// The shared dialog face and the password field: how a dialog is dismissed, how its title wraps,
// and that a password hint is painted even while the field has the focus.
#include "app/ui/controls/dialog_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "app/store/broadcast_receiver.h"
#include "app/ui/controls/dialog_work.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using testkit::UiTest;

// A window covered by an overlay, with a dialog holding a focused password field.
class DialogTest : public UiTest {
 protected:
  // The overlay is given the window's address, so window must stay declared before it: members are
  // built in that order and destroyed in reverse.
  DialogTest() : overlay(&window, scheduler) {
    window.resize(800, 500);
    showAndWait(&window);
    // A widget gets the keyboard focus only in the active window, and the tests send their keys to
    // QApplication::focusWidget().
    QApplication::setActiveWindow(&window);
  }
  ~DialogTest() override { window.hide(); }

  // Opens a dialog whose outcome is appended to results. Each call points field at the newest
  // dialog's field, so after two calls the lower one can no longer be reached through it.
  DialogPanel* openDialog(bool dismissible) {
    auto* panel = new DialogPanel(300, 200, {"Changing Password", "修改密码"});
    field = new PasswordField({"Enter new password", "输入新密码"}, 6, panel);
    panel->body()->addWidget(field);
    panel->openOn(overlay, dismissible,
                  [this](const QVariant& result) { results.push_back(result); });
    field->setFocus();
    QCoreApplication::processEvents();
    return panel;
  }

  // Declared before overlay and so destroyed after it: a result callback that runs while the
  // overlay goes away still finds a live vector.
  std::vector<QVariant> results;
  QWidget window;
  OverlayHost overlay;
  PasswordField* field = nullptr;
};

enum class Way { kEscape, kClickOutside };

struct DismissCase {
  const char* name;
  bool dismissible;
  Way way;
  bool closes;
};

class Dismiss : public DialogTest, public ::testing::WithParamInterface<DismissCase> {};

// Escape is sent to the focused password field and not to the panel, so the test also covers the
// key's way from the field up to the dialog. The click goes to the barrier, the parent of the top
// dialog.
TEST_P(Dismiss, EscapeDoesWhatAClickOutsideDoes) {
  openDialog(GetParam().dismissible);
  if (GetParam().way == Way::kEscape) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  } else {
    QWidget* barrier = overlay.topDialog()->parentWidget();
    QTest::mouseClick(barrier, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  }
  if (GetParam().closes) {
    EXPECT_EQ(overlay.dialogCount(), 0);
    ASSERT_EQ(results.size(), 1u);
    // A dismissed dialog still calls its result callback once, with an invalid QVariant, which is
    // how a caller tells it from an answer.
    EXPECT_FALSE(results[0].isValid()) << "dismissed, not answered";
  } else {
    EXPECT_EQ(overlay.dialogCount(), 1);
    EXPECT_TRUE(results.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, Dismiss,
    ::testing::Values(DismissCase{"EscapeClosesADismissibleDialog", true, Way::kEscape, true},
                      DismissCase{"ClickClosesADismissibleDialog", true, Way::kClickOutside, true},
                      DismissCase{"EscapeKeepsAModalDialog", false, Way::kEscape, false},
                      DismissCase{"ClickKeepsAModalDialog", false, Way::kClickOutside, false}),
    [](const ::testing::TestParamInfo<DismissCase>& info) { return info.param.name; });

TEST_F(DialogTest, EscapeClosesOnlyTheTopDialog) {
  openDialog(true);
  openDialog(true);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(overlay.dialogCount(), 1);
  // The focused widget is looked up again: after the first Escape the focus must be back in the
  // remaining dialog, or this key would not close it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(overlay.dialogCount(), 0);
  EXPECT_EQ(results.size(), 2u);
}

// The veil is blended band by band; every row of it must look like one blend of the whole window
// (no stripe where two bands meet, no row left out or blended twice), here over a height that is
// not a whole number of bands.
TEST_F(DialogTest, TheVeilDimsEveryRowOfTheWindowAlike) {
  DialogPanel* panel = openDialog(true);
  // Both pictures use the same format without transparency, so that pixels can be compared as
  // plain numbers.
  const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The reference is a single pixel of the window's colour with the barrier colour blended over it
  // once; a row left out or blended twice differs from it.
  QImage oneBlend(1, 1, QImage::Format_RGB32);
  oneBlend.fill(window.palette().color(QPalette::Window));
  // The temporary painter is gone at the end of this statement, so the blend is finished before
  // the pixel is read.
  QPainter(&oneBlend).fillRect(oneBlend.rect(), theme::kBarrier);
  const QRgb dimmed = oneBlend.pixel(0, 0);
  // The panel's own position is relative to its parent, while the picture is in window
  // coordinates, hence the mapping.
  const QRect dialog(panel->mapTo(&window, QPoint(0, 0)), panel->size());
  int wrongRows = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (!dialog.contains(x, y) && shot.pixel(x, y) != dimmed) {
        ++wrongRows;
        ADD_FAILURE() << "row " << y << " differs at x " << x;
        // One failure per row is enough. Together with the limit of five rows below, a wholly
        // wrong veil gives 5 messages instead of 500.
        break;
      }
    }
    if (wrongRows >= 5) {
      break;
    }
  }
}

// The hint of the focused, empty field is painted: the field differs from itself without a hint.
class PaintedHint : public DialogTest, public ::testing::WithParamInterface<const char*> {
 protected:
  PaintedHint() { QApplication::setCursorFlashTime(0); }  // a steady caret in both pictures
  // The flash time belongs to the whole application, so it has to be set back for the tests that
  // run later in the same process.
  ~PaintedHint() override { QApplication::setCursorFlashTime(1000); }
};

TEST_P(PaintedHint, ShowsWhileTheEmptyFieldHasTheFocus) {
  chooseLanguage(GetParam());
  openDialog(true);
  ASSERT_TRUE(field->hasFocus());
  ASSERT_EQ(field->placeholderText(), std::string(GetParam()) == "zh"
                                          ? QString("输入新密码")
                                          : QString("Enter new password"));
  // The same focused field is painted with and without its hint. With the caret steady, the hint
  // is the only thing that can make the pictures differ.
  const QImage withHint = testkit::render(field);
  const QString hint = field->placeholderText();
  field->setPlaceholderText(QString());
  const QImage withoutHint = testkit::render(field);
  // Put back for the screenshot and for the comparison with typed text below, which would prove
  // nothing if the hint were already gone.
  field->setPlaceholderText(hint);
  EXPECT_NE(withHint, withoutHint) << "the hint is not painted";
  // scripts/screenshots collects the dialog as it looks with its hint.
  if (QString dir = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR"); !dir.isEmpty()) {
    EXPECT_TRUE(testkit::saveWidgetPng(
        &window, dir + QStringLiteral("/password_hint_%1.png").arg(GetParam())));
  }

  // The reverse check: once there is text, removing the hint must not change a single pixel.
  field->setText("12");
  const QImage typed = testkit::render(field);
  field->setPlaceholderText(QString());
  EXPECT_EQ(typed, testkit::render(field)) << "a typed password hides the hint";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PaintedHint, ::testing::Values("en", "zh"));

// Runs two titles in two languages. The panel's width stays at 300, so a longer title can only
// make it taller; the 100 passed as height is a minimum.
TEST_F(DialogTest, LongTitlesWrapAndThePanelGrowsToHoldThem) {
  const BiText titles[] = {
      {"Restore to factory configuration?", "确定还原为出厂配置？"},
      {"Restore every mode and every channel name to its factory configuration?",
       "确定将所有模式和所有通道名称还原为出厂配置并断开当前连接吗？"},
  };
  for (const BiText& text : titles) {
    for (const char* language : {"en", "zh"}) {
      SCOPED_TRACE(text.en.toStdString() + " / " + language);
      chooseLanguage(language);
      auto* panel = new DialogPanel(300, 100, text);
      panel->body()->addWidget(new TextLabel({"OK", "确定"}, theme::buttonFont(), theme::kText));
      panel->openOn(overlay, true);
      // Lets the layout settle, as the title's rectangle is measured next.
      QCoreApplication::processEvents();
      TextLabel* title = panel->titleLabel();
      // Lays the text out again with the label's own font and flags within its width. If the
      // wrapped lines need more height than the label has, this rectangle sticks out of it and the
      // check fails.
      QRect needed = QFontMetrics(title->font())
                         .boundingRect(title->contentsRect(), title->drawFlags(), title->text());
      EXPECT_TRUE(title->contentsRect().contains(needed));
      EXPECT_EQ(panel->width(), 300);
      EXPECT_GE(panel->height(), 100);
      EXPECT_TRUE(overlay.rect().contains(panel->geometry()));
      // Closed before the next round, so that the dialogs do not pile up on the overlay.
      overlay.close(panel);
    }
  }
}

// A dialog with work of its own, as the device list has: a topic, a timer and a scan. It has no
// destructor: nothing in it remembers to stop anything.
class WorkingDialog : public DialogPanel {
 public:
  WorkingDialog(Scheduler& scheduler, std::vector<std::string>& log)
      : DialogPanel(300, 200, {"Device List", "设备列表"}),
        _timer(*this, scheduler),
        _scan(*this, [&log] {
          // The listeners are counted at the moment the scan stops, so the log also records the
          // order: 0 means the topic was dropped first, 1 that a verdict could still have reached
          // the dialog.
          log.push_back(
              "scan stopped, topic listeners " +
              std::to_string(the<BroadcastReceiver>().handlerCount(topics::kAuthenticate)));
        }) {
    listenTo(the<BroadcastReceiver>(), topics::kAuthenticate,
             [&log](int /*verdict*/) { log.emplace_back("verdict"); });
    _timer.start(1000, [&log] { log.emplace_back("timer"); });
  }

  void answer() { closeWith(true); }

 private:
  DialogTimer _timer;
  DialogWork _scan;
};

// The work begins in the constructor, so even a dialog that was never opened has something to
// stop.
enum class End { kAnswered, kDismissed, kDeletedWhileOpen, kDeletedNeverShown };

class OwnWork : public DialogTest, public ::testing::WithParamInterface<End> {};

TEST_P(OwnWork, StopsOnceWhenTheDialogEndsHoweverItEnds) {
  std::vector<std::string> log;
  auto* dialog = new WorkingDialog(scheduler, log);
  if (GetParam() != End::kDeletedNeverShown) {
    dialog->openOn(overlay, /*dismissible=*/true);
  }
  switch (GetParam()) {
    case End::kAnswered:
      dialog->answer();
      break;
    case End::kDismissed:
      QTest::keyClick(dialog, Qt::Key_Escape);
      break;
    case End::kDeletedWhileOpen:
    case End::kDeletedNeverShown:
      delete dialog;
      break;
  }
  // Carries out pending deleteLater() calls now. A destructor that stopped the work a second time
  // would thus add its line before the log is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Tries to wake what should be gone: a listener left behind would log "verdict", and a timer of
  // 1000 left running would fire within 5000.
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kAccepted);
  scheduler.advance(5000);
  EXPECT_EQ(log, std::vector<std::string>{"scan stopped, topic listeners 0"})
      << "the topic goes first, the work stops once and the timer never fires";
}

INSTANTIATE_TEST_SUITE_P(Ends, OwnWork,
                         ::testing::Values(End::kAnswered, End::kDismissed, End::kDeletedWhileOpen,
                                           End::kDeletedNeverShown));

// The counterpart of OwnWork, which would also pass if the dialog never listened or never started
// its timer.
TEST_F(DialogTest, AnOpenDialogStillHearsItsTopicAndItsTimer) {
  std::vector<std::string> log;
  auto* dialog = new WorkingDialog(scheduler, log);
  dialog->openOn(overlay, /*dismissible=*/false);
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kPasswordNeeded);
  scheduler.advance(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"verdict", "timer"}));
  // The dialog's callbacks refer to the local log, so it must end before this function returns;
  // left to the fixture's teardown, the scan would report its stop to a vector already gone.
  dialog->answer();
}

}  // namespace
}  // namespace orlivo
