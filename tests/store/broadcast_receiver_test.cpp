#include "app/store/broadcast_receiver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/support/core_fixture.h"

namespace orlivo {
namespace {

using BroadcastReceiverTest = testkit::CoreTest;

TEST_F(BroadcastReceiverTest, HandlersRunInOrderAndAFailingOneIsLoggedAndSkipped) {
  BroadcastReceiver& bus = BroadcastReceiver::instance();
  std::vector<int> calls;
  bus.subscribe(topics::kConnection, [&](int v) {
    calls.push_back(v);
    throw std::runtime_error("handler broke");
  });
  bus.subscribe(topics::kConnection, [&](int v) { calls.push_back(v * 10); });
  bus.publish(topics::kConnection, ConnectionStage::kIndicationsReady);
  EXPECT_EQ(calls, (std::vector<int>{2, 20}));
  EXPECT_TRUE(log.capturedContains(
      "Error Occured while executing handler for topic quill-topic-connection"));
  EXPECT_TRUE(log.capturedContains("handler broke"));
}

TEST_F(BroadcastReceiverTest, PublishingWithoutSubscribersDoesNothing) {
  BroadcastReceiver::instance().publish(topics::kImport, kImportAcknowledged);
  EXPECT_EQ(BroadcastReceiver::instance().handlerCount(topics::kImport), 0u);
}

TEST_F(BroadcastReceiverTest, HandlerSubscribedTwiceRunsTwice) {
  BroadcastReceiver& bus = BroadcastReceiver::instance();
  int calls = 0;
  auto handler = [&](int) { ++calls; };
  bus.subscribe(topics::kImport, handler);
  bus.subscribe(topics::kImport, handler);
  bus.publish(topics::kImport, kImportAcknowledged);
  EXPECT_EQ(calls, 2);
}

TEST_F(BroadcastReceiverTest, UnsubscribeRemovesEveryHandlerOfTheTopicOnly) {
  BroadcastReceiver& bus = BroadcastReceiver::instance();
  int authenticate = 0;
  int dataUpdated = 0;
  bus.subscribe(topics::kAuthenticate, [&](int) { ++authenticate; });
  bus.subscribe(topics::kAuthenticate, [&](int) { ++authenticate; });
  bus.subscribe(topics::kDataUpdated, [&](int) { ++dataUpdated; });
  bus.unsubscribe(topics::kAuthenticate);
  bus.publish(topics::kAuthenticate, AuthVerdict::kAccepted);
  bus.publish(topics::kDataUpdated);
  EXPECT_EQ(authenticate, 0);
  EXPECT_EQ(dataUpdated, 1);
}

TEST_F(BroadcastReceiverTest, AHandlerMayUnsubscribeItsTopicWhileItRuns) {
  BroadcastReceiver& bus = BroadcastReceiver::instance();
  std::vector<int> calls;
  bus.subscribe(topics::kInitFinished, [&](int) {
    calls.push_back(1);
    bus.unsubscribe(topics::kInitFinished);
  });
  bus.subscribe(topics::kInitFinished, [&](int) { calls.push_back(2); });
  bus.publish(topics::kInitFinished);
  bus.publish(topics::kInitFinished);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(Topics, NamesAreTheSixOfTheBus) {
  EXPECT_STREQ(topics::kConnection, "quill-topic-connection");
  EXPECT_STREQ(topics::kInitStarted, "quill-topic-init-started");
  EXPECT_STREQ(topics::kInitFinished, "quill-topic-init-finished");
  EXPECT_STREQ(topics::kDataUpdated, "quill-topic-data-updated");
  EXPECT_STREQ(topics::kAuthenticate, "quill-topic-authenticate");
  EXPECT_STREQ(topics::kImport, "quill-topic-import");
}

}  // namespace
}  // namespace orlivo
