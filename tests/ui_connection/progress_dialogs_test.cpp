/*
 * Checks the two dialogs that show a bar while the processor is busy. InitDialog follows the byte
 * counts reported to the Device, while ImportDialog drives an ImportTransfer, which sends one
 * slice per acknowledgement published on the BroadcastReceiver. The tests open both directly on
 * the overlay with a callback that receives true when the work is complete and false when the user
 * dismisses the dialog. Either way the dialog must take its handler off the receiver, because
 * messages can still arrive after it has closed.
 */
#include <QProgressBar>
#include <QTest>

#include "app/device/device.h"
#include "app/model/import_transfer.h"
#include "app/protocol/import_message.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/connection/init_dialog.h"
#include "app/ui/controls/text_label.h"
#include "tests/support/the.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo::testkit {
namespace {

class ProgressDialogsTest : public ConnectionUiTest {
 protected:
  void SetUp() override {
    // Capturing starts before the app does, so no log line of the run is missed; the import tests
    // look for the result the dialog writes there.
    log.startCapture();
    start();
  }
};

TEST_F(ProgressDialogsTest, InitDialogStartsAtZeroAndFollowsTheDump) {
  Device& device = the<Device>();
  // Stands for progress left over from an earlier run. Opening the dialog must put it back to 0,
  // or the bar would begin at 80 percent.
  device.setInitProgressFraction(0.8);
  std::vector<bool> results;
  InitDialog* dialog = InitDialog::open(overlay(), the<Device>(), the<BroadcastReceiver>(), false,
                                        [&](bool done) { results.push_back(done); });
  EXPECT_EQ(dialog->size(), QSize(300, 100));
  EXPECT_EQ(dialog->titleLabel()->text(), "Initializing");
  EXPECT_EQ(device.initProgress(), 0.0);
  EXPECT_EQ(dialog->progressBar()->value(), 0);

  // The first number is the total and the second the part received: 100 of 400 puts the bar at a
  // quarter, and 400 of 400 below finishes the dump and closes the dialog.
  device.onDumpBytesReceived(400, 100);
  EXPECT_EQ(dialog->progressBar()->value(), dialog->progressBar()->maximum() / 4);
  EXPECT_TRUE(results.empty());

  device.onDumpBytesReceived(400, 400);
  EXPECT_EQ(results, std::vector{true});
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kInitFinished), 0u);
}

// QProgressBar repaints at once on every step, and under the barrier the page beneath the bar with
// it: a step must wait for the next frame, where it joins whatever else changed.
TEST_F(ProgressDialogsTest, AProgressStepIsPaintedWithTheNextFrame) {
  InitDialog* dialog =
      InitDialog::open(overlay(), the<Device>(), the<BroadcastReceiver>(), false, [](bool) {});
  // Lets the first painting of the newly opened dialog happen before the counters exist, since it
  // would otherwise be counted as well.
  QCoreApplication::processEvents();
  PaintCount bar(dialog->progressBar());
  PaintCount panel(dialog);
  the<Device>().onDumpBytesReceived(400, 200);
  EXPECT_EQ(dialog->progressBar()->value(), dialog->progressBar()->maximum() / 2);
  // No events have been processed since the step, so any paint counted here would be one made at
  // once, inside the call.
  EXPECT_EQ(bar.count, 0);
  EXPECT_EQ(panel.count, 0);
  // Waiting runs the event loop, and the postponed paint arrives there. Without this check a bar
  // that never repaints would pass too.
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar.count > 0; }));
}

TEST_F(ProgressDialogsTest, DismissedInitDialogStopsListening) {
  std::vector<bool> results;
  InitDialog::open(overlay(), the<Device>(), the<BroadcastReceiver>(), true,
                   [&](bool done) { results.push_back(done); });
  chooseLanguage("zh");
  EXPECT_EQ(top<InitDialog>()->titleLabel()->text(), "正在初始化");
  // Dismissing reports false, and it reports once.
  clickOutside();
  EXPECT_EQ(results, std::vector{false});
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kInitFinished), 0u);
}

TEST_F(ProgressDialogsTest, ImportSendsEverySliceAndClosesAfterTheSeventh) {
  std::vector<bool> results;
  ImportTransfer& transfer = the<ImportTransfer>();
  ImportDialog* dialog =
      ImportDialog::open(overlay(), transfer, log, [&](bool done) { results.push_back(done); });
  EXPECT_EQ(dialog->size(), QSize(300, 100));
  EXPECT_EQ(dialog->titleLabel()->text(), "Importing");
  EXPECT_EQ(dialog->progressBar()->value(), 0);
  // Created after the dialog has opened, so it counts only what the import causes: one refresh at
  // the end, not one per slice.
  NotificationCounter refreshes(the<Device>());

  // Slice 0 goes out as soon as the dialog opens, without waiting for an acknowledgement. Seven
  // acknowledgements therefore give eight frames, 0 to 7.
  std::vector<std::string> expected{frameHex(ImportMessage(0, the<DeviceState>().protocolVersion))};
  EXPECT_EQ(sentHex(), expected);
  for (int ack = 1; ack <= ImportTransfer::kLastSlice; ++ack) {
    SCOPED_TRACE(ack);
    // Checked before each acknowledgement, so the dialog is known to be open until the seventh one
    // arrives.
    EXPECT_EQ(overlay().dialogCount(), 1);
    the<BroadcastReceiver>().publish(topics::kImport, kImportAcknowledged);
    expected.push_back(frameHex(ImportMessage(ack, the<DeviceState>().protocolVersion)));
    EXPECT_EQ(transfer.counter(), ack);
    if (ack < ImportTransfer::kLastSlice) {
      // The share of acknowledged slices, rounded to the nearest step by adding 0.5 before the
      // cast. With a maximum of 100, the third acknowledgement gives 42.86 and so 43.
      EXPECT_EQ(dialog->progressBar()->value(),
                static_cast<int>(dialog->progressBar()->maximum() * ack / 7.0 + 0.5));
    }
  }
  EXPECT_EQ(sentHex(), expected);
  EXPECT_EQ(dialog->progressBar()->value(), dialog->progressBar()->maximum());
  EXPECT_EQ(results, std::vector{true});
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_EQ(refreshes.count, 1);
  EXPECT_TRUE(log.capturedContains("ImportDialog true"));

  // A stray acknowledgement after the end sends nothing.
  the<BroadcastReceiver>().publish(topics::kImport, kImportAcknowledged);
  EXPECT_EQ(sentHex().size(), expected.size());
}

TEST_F(ProgressDialogsTest, StalledImportCanBeDismissed) {
  std::vector<bool> results;
  ImportDialog::open(overlay(), the<ImportTransfer>(), log,
                     [&](bool done) { results.push_back(done); });
  the<BroadcastReceiver>().publish(topics::kImport, kImportAcknowledged);
  clickOutside();
  EXPECT_EQ(results, std::vector{false});
  // The log tells the two endings apart: "null" for a dismissal, "true" for a finished import.
  EXPECT_TRUE(log.capturedContains("ImportDialog null"));
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kImport), 0u);
  // Dismissing also ends the transfer itself, so the late acknowledgement below cannot make it
  // send slice 2.
  EXPECT_FALSE(the<ImportTransfer>().running());
  the<BroadcastReceiver>().publish(topics::kImport, kImportAcknowledged);
  EXPECT_EQ(sentHex().size(), 2u) << "slices 0 and 1; nothing after the dismissal";
}

}  // namespace
}  // namespace orlivo::testkit
