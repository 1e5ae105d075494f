// The Qt task runner: work off the UI thread, the result on it, never inside post().
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <string>
#include <vector>

#include "app/ui/qt_task_runner.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using QtTaskRunnerTest = testkit::UiTest;

TEST_F(QtTaskRunnerTest, RunsWorkOnAPoolAndDeliversOnTheUiThread) {
  QtTaskRunner runner;
  QThread* uiThread = QThread::currentThread();
  QThread* workThread = nullptr;
  QThread* doneThread = nullptr;
  std::vector<std::string> results;
  for (int i = 0; i < 3; ++i) {
    runner.run<std::string>(
        [&workThread, i] {
          workThread = QThread::currentThread();
          return "file " + std::to_string(i);
        },
        [&](std::string r) {
          doneThread = QThread::currentThread();
          results.push_back(std::move(r));
        });
  }
  EXPECT_TRUE(results.empty()) << "done never runs inside post()";
  // Waits for the workers alone: their results are now posted to this thread but not yet handled.
  runner.waitForWork();
  EXPECT_TRUE(results.empty()) << "done waits for the event loop";
  // Handles the posted events by hand, which is where the three done callbacks run.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(results.size(), 3u);
  // Pool threads may finish in any order, so the results are compared sorted.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<std::string>{"file 0", "file 1", "file 2"}));
  EXPECT_NE(workThread, uiThread);
  EXPECT_EQ(doneThread, uiThread);
}

// The work is finished when the inner scope ends, but its done callback is still queued.
// Destroying the runner must discard it, so sending the posted events afterwards leaves the
// counter at 0.
TEST_F(QtTaskRunnerTest, DropsUndeliveredResultsWhenDestroyed) {
  int delivered = 0;
  {
    QtTaskRunner runner;
    runner.post([] {}, [&delivered] { ++delivered; });
    runner.waitForWork();
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace orlivo
