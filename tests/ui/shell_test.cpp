// The frame of the application: page switching, the title bar's window operations, the window's
// start-up size, dialogs on the overlay, toasts, model bindings and the Qt scheduler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <string>
#include <vector>

#include "app/device/bluetooth.h"
#include "app/device/device.h"
#include "app/model/bass.h"
#include "app/model/cross_over.h"
#include "app/model/delay.h"
#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/frequency_mix.h"
#include "app/model/mix.h"
#include "app/model/mute.h"
#include "app/model/noise.h"
#include "app/model/phase.h"
#include "app/model/source.h"
#include "app/model/volume.h"
#include "app/platform/manual_scheduler.h"
#include "app/platform/observable.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/application.h"
#include "app/ui/close_button.h"
#include "app/ui/composition_root.h"
#include "app/ui/control_strip.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/edge_shadow.h"
#include "app/ui/locale_setting.h"
#include "app/ui/my_home_page.h"
#include "app/ui/overlay_host.h"
#include "app/ui/qt_scheduler.h"
#include "app/ui/qt_window_frame.h"
#include "app/ui/toast.h"
#include "app/ui/top_bar.h"
#include "app/ui/veltrane_app.h"
#include "app/ui/watch.h"
#include "app/ui/window_frame.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using testkit::PaintCount;
using testkit::UiTest;

// Records every window operation the application asks for.
class RecordingFrame : public WindowFrame {
 public:
  // Operations are stored as text in the order they come, sizes included, such as "minimum
  // 1280x600", so a test can compare a whole sequence at once.
  void setMinimumSize(int width, int height) override {
    calls.push_back("minimum " + std::to_string(width) + "x" + std::to_string(height));
  }
  void setSize(int width, int height) override {
    calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
  }
  void centre() override { calls.push_back("centre"); }
  void show() override { calls.push_back("show"); }
  void close() override { calls.push_back("close"); }
  void startMove() override { calls.push_back("move"); }
  void toggleMaximized() override { calls.push_back("maximize"); }

  std::vector<std::string> calls;
};

// Builds the complete window on the test's context, with a recording frame in place of a real one.
// Tests that need layout, focus or real clicks show it first with showAndWait.
class Shell : public UiTest {
 protected:
  // The frame is provided before the application is built from the same context.
  Shell() {
    context.provide<WindowFrame>(frame);
    app = std::make_unique<VeltraneApp>(context);
    app->resize(1280, 600);
  }
  // Destroys the widgets while the frame and the base fixture's context still exist.
  ~Shell() override { app.reset(); }

  MyHomePage* home() const { return app->homePage(); }

  RecordingFrame frame;
  std::unique_ptr<VeltraneApp> app;
};

TEST_F(Shell, PageButtonsSwitchThePageArea) {
  showAndWait(app.get());
  ControlStrip* strip = home()->controlStrip();
  const char* pages[] = {"InputOutputPage", "EqualizerPage", "DelayPhasePage", "AboutPage"};
  EXPECT_EQ(home()->currentPage(), 0);
  // The page starts at 0 and the list ends with 0, so each click is a real change. After each one
  // exactly the target's button may be checked.
  for (int target : {2, 1, 3, 0}) {
    QTest::mouseClick(strip->pageButton(target), Qt::LeftButton);
    EXPECT_EQ(home()->currentPage(), target);
    EXPECT_EQ(home()->pageArea()->currentWidget()->objectName(), pages[target]);
    for (int i = 0; i < ControlStrip::kPageCount; ++i) {
      EXPECT_EQ(strip->pageButton(i)->isChecked(), i == target) << "button " << i;
    }
  }
}

// A checkable button would normally switch itself off on a second press; here it must stay on.
TEST_F(Shell, PressingTheSelectedPageButtonKeepsThePage) {
  showAndWait(app.get());
  QTest::mouseClick(home()->controlStrip()->pageButton(0), Qt::LeftButton);
  EXPECT_EQ(home()->currentPage(), 0);
  EXPECT_TRUE(home()->controlStrip()->pageButton(0)->isChecked());
}

TEST_F(Shell, ALaterPageReplacesItsPlaceholder) {
  showAndWait(app.get());
  // The page is replaced while it is the current one, which is the hard case: the new widget has
  // to take over as the current one, and the count has to stay at 4.
  home()->setCurrentPage(MyHomePage::kDelayPhase);
  auto* page = new QLabel("delay");
  home()->setPage(MyHomePage::kDelayPhase, page);
  EXPECT_EQ(home()->pageArea()->count(), 4);
  EXPECT_EQ(home()->pageArea()->currentWidget(), page);
  EXPECT_EQ(home()->page(MyHomePage::kDelayPhase), page);
}

// The shadow is a widget of its own over the page area: it must follow the strip when the window
// grows, and a press in it must still reach the page below.
TEST_F(Shell, StripShadowFollowsTheStripAndLetsPressesThrough) {
  showAndWait(app.get());
  app->resize(1500, 700);
  QApplication::processEvents();
  ControlStrip* strip = home()->controlStrip();
  auto* shadow = home()->findChild<EdgeShadow*>();
  ASSERT_NE(shadow, nullptr);
  // QRect::bottom() is y + height - 1, so + 1 is the first row below the strip.
  EXPECT_EQ(shadow->geometry(),
            QRect(strip->x(), strip->geometry().bottom() + 1, strip->width(), EdgeShadow::kDepth));
  EXPECT_TRUE(shadow->isVisible());
  QPoint inShadow(strip->width() / 2, strip->geometry().bottom() + 4);
  // childAt skips widgets that are transparent for mouse events, so it gives the widget a press
  // would reach. Getting the shadow back would mean that it swallows the press.
  QWidget* hit = home()->childAt(inShadow);
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(home()->pageArea() == hit || home()->pageArea()->isAncestorOf(hit));
}

TEST_F(Shell, TitleBarDrivesTheWindowFrame) {
  showAndWait(app.get());
  TopBar* bar = home()->topBar();
  // The middle of the bar, taken to be free of controls, so the bar itself handles the press.
  QPoint empty(bar->width() / 2, bar->height() / 2);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, empty);
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, empty);
  QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, empty);
  QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
  ASSERT_FALSE(frame.calls.empty());
  // Checks the first and last calls and the number of "maximize" entries but not the full list,
  // because a simulated double click also sends ordinary presses that may record further moves.
  EXPECT_EQ(frame.calls.front(), "move");
  EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "maximize"), 1);
  EXPECT_EQ(frame.calls.back(), "close");
}

TEST_F(Shell, CloseControlIsTwentyPointsAndOutOfFocusTraversal) {
  CloseButton* close = home()->topBar()->closeButton();
  EXPECT_EQ(close->size(), QSize(20, 20));
  EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
  for (int i = 0; i < ControlStrip::kPageCount; ++i) {
    EXPECT_EQ(home()->controlStrip()->pageButton(i)->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_EQ(home()->controlStrip()->height(), 60);
}

// The order matters: the minimum comes before the size, and the window is centred at its final
// size before it becomes visible.
TEST_F(Shell, WindowReadyActionSizesCentresAndShows) {
  RecordingFrame ready;
  Application::showWindow(ready);
  EXPECT_EQ(ready.calls,
            (std::vector<std::string>{"minimum 1280x600", "size 1280x600", "centre", "show"}));
}

TEST_F(Shell, WindowOpensAt1280By600AndCannotShrink) {
  // Starts below the target size, so that 1280x600 afterwards must come from showWindow. The later
  // resize to 1000x500 is held back by the minimum size.
  app->resize(900, 400);
  QtWindowFrame real(app.get());
  Application::showWindow(real);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
  EXPECT_EQ(app->size(), QSize(1280, 600));
  EXPECT_EQ(app->minimumSize(), QSize(1280, 600));
  app->resize(1000, 500);
  EXPECT_EQ(app->size(), QSize(1280, 600));
}

TEST_F(Shell, ToastShowsCentredAndFadesAfterItsTime) {
  showAndWait(app.get());
  app->overlay()->showToast("Wrong password", 2000);
  Toast* toast = app->overlay()->toast();
  EXPECT_TRUE(toast->isShowing());
  EXPECT_TRUE(toast->isVisible());
  EXPECT_EQ(toast->text(), "Wrong password");
  EXPECT_EQ(toast->geometry().center(), app->rect().center());
  EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
  // The toast lasts 250 ms beyond the requested 2000. After 2249 ms it still shows, and the next
  // millisecond, 2250, ends it.
  scheduler.advance(250 + 1999);
  EXPECT_TRUE(toast->isShowing());
  scheduler.advance(1);
  EXPECT_FALSE(toast->isShowing());
}

// The second toast comes at 2000 ms, when the first still has 250 ms to go. At 3000 ms the first
// one's end has passed, so the second shows only if its own time was started afresh. The one
// pending timer means that the old one was not left running.
TEST_F(Shell, ANewToastReplacesTheOldOneAndRestartsItsTime) {
  app->overlay()->showToast("first", 2000);
  scheduler.advance(2000);
  app->overlay()->showToast("second", 2000);
  scheduler.advance(1000);
  EXPECT_TRUE(app->overlay()->toast()->isShowing());
  EXPECT_EQ(app->overlay()->toast()->text(), "second");
  EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST_F(Shell, DialogResultArrivesThroughItsCallback) {
  showAndWait(app.get());
  OverlayHost* overlay = OverlayHost::of(home());
  ASSERT_EQ(overlay, app->overlay());
  std::vector<QVariant> results;
  auto* dialog = new QWidget();
  dialog->resize(300, 160);
  auto* ok = new ClickButton({"OK", "确定"}, nullptr, dialog);
  // The button needs no pointer to the dialog: the host finds the dialog that contains it and
  // passes the value on to that dialog's callback.
  ok->setAction([ok] { OverlayHost::of(ok)->closeContaining(ok, true); });
  overlay->open(dialog, [&results](const QVariant& r) { results.push_back(r); });
  EXPECT_EQ(overlay->topDialog(), dialog);
  EXPECT_EQ(dialog->geometry().center(), app->rect().center());
  // The barrier is not dismissible: a click beside the dialog does nothing, and the page
  // buttons under it cannot be reached.
  QTest::mouseClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  // The click goes to whatever lies on top at the button's place. Sending it to the button
  // directly would bypass the barrier and prove nothing.
  QPoint pageButton = home()->controlStrip()->pageButton(3)->mapTo(app.get(), QPoint(5, 5));
  QTest::mouseClick(app->childAt(pageButton), Qt::LeftButton);
  EXPECT_EQ(home()->currentPage(), 0);
  EXPECT_TRUE(results.empty());
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], QVariant(true));
  EXPECT_EQ(overlay->dialogCount(), 0);
  EXPECT_FALSE(overlay->isVisible());
}

TEST_F(Shell, DismissibleDialogClosesOnAClickOutside) {
  showAndWait(app.get());
  std::vector<QVariant> results;
  auto* dialog = new QWidget();
  dialog->resize(332, 420);
  // The last argument makes the dialog dismissible.
  app->overlay()->open(
      dialog, [&results](const QVariant& r) { results.push_back(r); }, true);
  QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(results.empty()) << "a click inside the dialog is the dialog's";
  QWidget* barrier = app->overlay()->findChild<QWidget*>("DismissibleBarrier");
  ASSERT_NE(barrier, nullptr);
  QTest::mouseClick(barrier, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_EQ(results.size(), 1u);
  // Dismissal arrives as an invalid QVariant, so a callback can tell it apart from a real answer
  // such as `true`.
  EXPECT_FALSE(results[0].isValid());
}

// Tab and Backtab must go round inside the dialog, and even an explicit setFocus on a field behind
// it must not take effect while it is open.
TEST_F(Shell, KeyboardFocusStaysInTheOpenDialogAndComesBackWhenItCloses) {
  auto* behind = new QLineEdit(home());
  showAndWait(app.get());
  focus(behind);
  auto* dialog = new QWidget();
  dialog->resize(300, 160);
  auto* first = new QLineEdit(dialog);
  auto* second = new QLineEdit(dialog);
  second->move(0, 40);
  app->overlay()->open(dialog, nullptr);
  first->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), first);

  // Each row: the key pressed and where focus must be afterwards.
  const struct {
    Qt::Key key;
    QWidget* expected;
  } steps[] = {{Qt::Key_Tab, second},
               {Qt::Key_Tab, first},       // wraps at the end
               {Qt::Key_Backtab, second},  // wraps at the start
               {Qt::Key_Backtab, first},
               {Qt::Key_Tab, second}};
  for (const auto& step : steps) {
    // The key goes to whichever widget has the focus now, so each row depends on the one before
    // it.
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(QApplication::focusWidget(), step.expected) << "after key " << step.key;
  }
  behind->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(QApplication::focusWidget(), first) << "nothing behind the barrier takes focus";

  app->overlay()->close(dialog);
  EXPECT_EQ(QApplication::focusWidget(), behind);
}

TEST_F(Shell, ClosingADialogReturnsTheFocusStraightToWhereItWas) {
  auto* behind = new QLineEdit(home());
  auto* other = new QLineEdit(home());
  other->move(0, 40);
  showAndWait(app.get());
  // Each row: what had the focus before the dialog opened.
  for (QWidget* before : {static_cast<QWidget*>(behind), static_cast<QWidget*>(nullptr)}) {
    SCOPED_TRACE(before != nullptr ? "a field had the focus" : "nothing had the focus");
    if (before != nullptr) {
      focus(before);
    } else {
      // Focusing a field and clearing it again gives a known state without any focus, whatever the
      // previous round left.
      focus(other);
      other->clearFocus();
    }
    ASSERT_EQ(QApplication::focusWidget(), before);
    auto* dialog = new QWidget();
    dialog->resize(300, 160);
    auto* field = new QLineEdit(dialog);
    app->overlay()->open(dialog, nullptr);
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);

    // Records each focus change during the close. Looking only at the final focus would miss a
    // control that had it for a moment, and that could react by showing a cursor or ending an
    // edit.
    std::vector<QWidget*> focused;
    QMetaObject::Connection watching =
        QObject::connect(qApp, &QApplication::focusChanged,
                         [&focused](QWidget* /*old*/, QWidget* now) { focused.push_back(now); });
    app->overlay()->close(dialog);
    // The lambda refers to the local vector while qApp outlives this round, so the connection has
    // to end here.
    QObject::disconnect(watching);
    EXPECT_EQ(QApplication::focusWidget(), before);
    // One change is expected, straight to `before`; in the round without a focus that is a single
    // null entry.
    EXPECT_EQ(focused, std::vector<QWidget*>{before}) << "no other control takes it on the way";
  }
}

// The second dialog is opened inside the first one's result callback, that is, while the first is
// closing. The barrier must stay up through the change.
TEST_F(Shell, ADialogOpenedFromTheResultOfAnotherTakesOverItsBarrier) {
  auto* corner = new QWidget(home());
  // A small widget in the window's corner, well away from the centred dialogs. Its paint count
  // tells whether the page beside them was repainted.
  corner->setGeometry(0, 0, 20, 20);
  showAndWait(app.get());
  OverlayHost* overlay = app->overlay();
  auto* next = new QWidget();
  next->resize(200, 100);
  std::vector<QVariant> results;
  auto* first = new QWidget();
  first->resize(300, 160);
  overlay->open(first, [&](const QVariant& /*result*/) {
    overlay->open(
        next, [&results](const QVariant& r) { results.push_back(r); }, true);
  });
  // Paints still due from opening the first dialog are handled before counting starts.
  QCoreApplication::processEvents();
  PaintCount cornerPaints(corner);

  overlay->close(first);
  QCoreApplication::processEvents();
  EXPECT_EQ(overlay->topDialog(), next);
  EXPECT_TRUE(next->isVisible());
  EXPECT_EQ(cornerPaints.count, 0) << "the page beside the dialogs is not repainted";

  // The barrier now serves the dismissible dialog, and goes with it.
  QWidget* barrier = overlay->findChild<QWidget*>("DismissibleBarrier");
  ASSERT_NE(barrier, nullptr);
  QTest::mouseClick(barrier, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(overlay->dialogCount(), 0);
  QCoreApplication::processEvents();
  EXPECT_GT(cornerPaints.count, 0) << "without a barrier the page shows again";
}

// The second dialog must not remember the first one's field, which is going away, as the place to
// return the focus to. It takes over the place remembered by the first.
TEST_F(Shell, AHandedOverDialogTakesTheFocusStraightAndGivesItBackToWhereItWasFirst) {
  auto* behind = new QLineEdit(home());
  showAndWait(app.get());
  focus(behind);
  OverlayHost* overlay = app->overlay();
  auto* first = new QWidget();
  first->resize(300, 160);
  auto* firstField = new QLineEdit(first);
  auto* next = new QWidget();
  next->resize(200, 100);
  auto* nextField = new QLineEdit(next);
  overlay->open(first, [&](const QVariant& /*result*/) {
    overlay->open(next, nullptr);
    nextField->setFocus(Qt::OtherFocusReason);
  });
  firstField->setFocus(Qt::OtherFocusReason);

  std::vector<QWidget*> focused;
  QMetaObject::Connection watching =
      QObject::connect(qApp, &QApplication::focusChanged,
                       [&focused](QWidget* /*old*/, QWidget* now) { focused.push_back(now); });
  overlay->close(first);
  // Two changes, in this order: the new dialog itself as it opens, then the field its opener
  // chose.
  EXPECT_EQ(focused, (std::vector<QWidget*>{next, nextField}))
      << "the page behind never has the focus on the way";
  focused.clear();
  overlay->close(next);
  QObject::disconnect(watching);
  EXPECT_EQ(focused, std::vector<QWidget*>{behind});
}

// Closes the dialog underneath while another is still open above it. All three are centred, so the
// widget at the window's centre is the one on top.
TEST_F(Shell, ADialogOpenedWhenALowerDialogClosesShowsOnTop) {
  showAndWait(app.get());
  OverlayHost* overlay = app->overlay();
  auto* lower = new QWidget();
  lower->resize(400, 300);
  auto* upper = new QWidget();
  upper->resize(300, 200);
  auto* next = new QWidget();
  next->resize(200, 100);
  overlay->open(lower, [&](const QVariant& /*result*/) { overlay->open(next, nullptr); });
  overlay->open(upper, nullptr);
  overlay->close(lower);
  EXPECT_EQ(overlay->topDialog(), next);
  EXPECT_EQ(app->childAt(app->rect().center()), next) << "above the dialog still open";
  // With the newest dialog gone, the upper one must be there again; closing the lower one must not
  // have taken it along.
  overlay->close(next);
  EXPECT_EQ(app->childAt(app->rect().center()), upper);
}

// Composes a context of its own. The second composition must keep the existing Device, because
// widgets and listeners may hold references to it.
TEST_F(Shell, PublishesEveryModelOnce) {
  AppContext fresh;
  fresh.emplace<Scheduler, ManualScheduler>();  // the models' timers and the message center's
  composeApplication(fresh);
  const bool all = fresh.has<LocaleSetting>() && fresh.has<Bluetooth>() && fresh.has<Device>() &&
                   fresh.has<Source>() && fresh.has<Effect>() && fresh.has<Volume>() &&
                   fresh.has<Bass>() && fresh.has<Mix>() && fresh.has<Delay>() &&
                   fresh.has<Phase>() && fresh.has<Mute>() && fresh.has<CrossOver>() &&
                   fresh.has<Equalizer>() && fresh.has<Noise>() && fresh.has<FrequencyMix>();
  EXPECT_TRUE(all);
  Device& device = the<Device>();
  composeApplication(fresh);
  EXPECT_EQ(&the<Device>(), &device) << "a second request gets the same instance";
}

TEST_F(Shell, WatchStopsWhenTheWidgetDies) {
  Observable model;
  int calls = 0;
  auto* widget = new QWidget();
  // The widget serves as the lifetime of the subscription: deleting it removes the listener, and
  // the callback is not run by later notifications.
  watch(model, widget, [&calls] { ++calls; });
  model.notify();
  EXPECT_EQ(model.listenerCount(), 1u);
  delete widget;
  EXPECT_EQ(model.listenerCount(), 0u);
  model.notify();
  // Still 1: the notification after the deletion reached nobody.
  EXPECT_EQ(calls, 1);
}

using QtSchedulerTest = UiTest;

// Timers of equal delay run in the order they were added, and a cancelled one drops out without
// disturbing its neighbours.
TEST_F(QtSchedulerTest, RunsDueTimersOnTheEventLoopAndForgetsCancelledOnes) {
  // Hides the fixture's manual scheduler of the same name, as this test needs real event loop
  // timers.
  QtScheduler scheduler;
  std::vector<int> fired;
  scheduler.after(0, [&fired] { fired.push_back(1); });
  TimerId cancelled = scheduler.after(0, [&fired] { fired.push_back(2); });
  scheduler.after(0, [&fired] { fired.push_back(3); });
  scheduler.cancel(cancelled);
  scheduler.cancel(cancelled);  // twice, and unknown ids, are harmless
  scheduler.cancel(9999);
  // Even a delay of 0 must not call back from within after(); a caller can finish its own work
  // first.
  EXPECT_TRUE(fired.empty()) << "nothing runs before the event loop does";
  QCoreApplication::processEvents();
  EXPECT_EQ(fired, (std::vector<int>{1, 3}));
  // Cancelled timers must be gone from the count as well as those that ran.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace orlivo

namespace orlivo {
namespace {

TEST_F(Shell, EditsLostWithTheLinkAreToldToTheUser) {
  showAndWait(app.get());
  // Two edits to different controls, with no time advanced in between, so both are still waiting
  // when the link goes down. That gives the 2 in the toast's text.
  the<Equalizer>().setGain({4}, 10, -2.0);
  the<Volume>().setOutput(4, -1.0);
  the<BroadcastReceiver>().publish(topics::kConnection, ConnectionStage::kDown);
  Toast* toast = app->overlay()->toast();
  EXPECT_TRUE(toast->isShowing());
  EXPECT_TRUE(toast->text().contains("2 unsent")) << toast->text().toStdString();
}

}  // namespace
}  // namespace orlivo
