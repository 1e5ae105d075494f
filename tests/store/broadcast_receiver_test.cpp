/*
 * Checks how a topic bus delivers an integer to its handlers and how handlers leave it. There are
 * two ways in: subscribe() adds a handler that stays until its whole topic is unsubscribed, while
 * listen() returns a Subscription token that removes its own handler when cancelled, destroyed or
 * overwritten. The tests concentrate on the awkward moments, such as leaving during a delivery,
 * moving tokens, and tokens that outlive their registration or the bus itself.
 */
#include "app/store/broadcast_receiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/log.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using BroadcastReceiverTest = testkit::CoreTest;

// kIndicationsReady has the value 2, so the calls read 2, then 2 * 10. The second entry proves
// that the exception stopped neither the loop nor publish(), and the log has to contain both the
// topic and the exception text.
TEST_F(BroadcastReceiverTest, HandlersRunInOrderAndAFailingOneIsLoggedAndSkipped) {
  BroadcastReceiver& bus = the<BroadcastReceiver>();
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
  the<BroadcastReceiver>().publish(topics::kImport, kImportAcknowledged);
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kImport), 0u);
}

// Handlers are not compared, so registering the same one again adds a second entry.
TEST_F(BroadcastReceiverTest, HandlerSubscribedTwiceRunsTwice) {
  BroadcastReceiver& bus = the<BroadcastReceiver>();
  int calls = 0;
  auto handler = [&](int) { ++calls; };
  bus.subscribe(topics::kImport, handler);
  bus.subscribe(topics::kImport, handler);
  bus.publish(topics::kImport, kImportAcknowledged);
  EXPECT_EQ(calls, 2);
}

TEST_F(BroadcastReceiverTest, UnsubscribeRemovesEveryHandlerOfTheTopicOnly) {
  BroadcastReceiver& bus = the<BroadcastReceiver>();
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

// Unsubscribing the topic does not cut short the delivery in progress: the second handler still
// gets the first publish. The second publish finds no handlers, so the list stays at 1, 2.
TEST_F(BroadcastReceiverTest, AHandlerMayUnsubscribeItsTopicWhileItRuns) {
  BroadcastReceiver& bus = the<BroadcastReceiver>();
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

TEST_F(BroadcastReceiverTest, ALeavingListenerTakesOnlyItsOwnHandler) {
  BroadcastReceiver& bus = the<BroadcastReceiver>();
  std::vector<std::string> heard;
  // The optional lets the test destroy the token at a chosen moment, as happens when its owner
  // goes away.
  std::optional<Subscription> dialog =
      bus.listen(topics::kAuthenticate, [&](int) { heard.emplace_back("dialog"); });
  Subscription page = bus.listen(topics::kAuthenticate, [&](int) { heard.emplace_back("page"); });
  bus.subscribe(topics::kAuthenticate, [&](int) { heard.emplace_back("for good"); });

  dialog.reset();
  bus.publish(topics::kAuthenticate, AuthVerdict::kAccepted);
  EXPECT_EQ(heard, (std::vector<std::string>{"page", "for good"}));
  EXPECT_EQ(bus.handlerCount(topics::kAuthenticate), 2u);

  page.cancel();
  EXPECT_FALSE(page.active());
  EXPECT_EQ(bus.handlerCount(topics::kAuthenticate), 1u) << "the lifelong handler stays";
}

// Exactly one token is responsible for a handler at any time. Moving passes that duty on and
// leaves the source empty, so overwriting the source removes nothing, whereas overwriting the
// token that holds the duty removes its handler.
TEST_F(BroadcastReceiverTest, ATokenPassedOnOrReplacedLeavesOnce) {
  BroadcastReceiver& bus = the<BroadcastReceiver>();
  int first = 0;
  int second = 0;
  Subscription held = bus.listen(topics::kImport, [&](int) { ++first; });
  Subscription moved = std::move(held);
  EXPECT_FALSE(held.active());  // NOLINT(bugprone-use-after-move): a moved-from token is empty
  held = Subscription();
  bus.publish(topics::kImport, kImportAcknowledged);
  EXPECT_EQ(first, 1) << "emptying the moved-from token removed nothing";

  moved = bus.listen(topics::kImport, [&](int) { ++second; });
  bus.publish(topics::kImport, kImportAcknowledged);
  EXPECT_EQ(first, 1) << "the replaced token took its handler away";
  EXPECT_EQ(second, 1);
  EXPECT_EQ(bus.handlerCount(topics::kImport), 1u);
}

// Differs from unsubscribing a topic: a handler whose token is gone is skipped even in the
// delivery already running, because whatever it captured may have been destroyed with the token.
TEST_F(BroadcastReceiverTest, AHandlerWhoseTokenGoesDuringADeliveryIsNotCalledInIt) {
  BroadcastReceiver& bus = the<BroadcastReceiver>();
  std::vector<int> calls;
  // Allocated before the first handler is registered, since that handler captures it. The order of
  // the two listen() calls matters too: the handler that resets the token has to run first.
  auto later = std::make_unique<Subscription>();
  Subscription closing = bus.listen(topics::kInitFinished, [&](int) {
    calls.push_back(1);
    later.reset();  // the dialog behind the second handler is deleted
  });
  *later = bus.listen(topics::kInitFinished, [&](int) { calls.push_back(2); });
  bus.publish(topics::kInitFinished);
  EXPECT_EQ(calls, std::vector<int>{1});
}

TEST_F(BroadcastReceiverTest, ATokenOfATopicUnsubscribedWholeRemovesNothingLater) {
  BroadcastReceiver& bus = the<BroadcastReceiver>();
  int calls = 0;
  // The two step sizes tell the failures apart: 100 or more means the old handler survived, 0
  // means the stale token removed the fresh handler.
  std::optional<Subscription> old = bus.listen(topics::kDataUpdated, [&](int) { calls += 100; });
  bus.unsubscribe(topics::kDataUpdated);
  Subscription fresh = bus.listen(topics::kDataUpdated, [&](int) { ++calls; });
  old.reset();
  bus.publish(topics::kDataUpdated);
  EXPECT_EQ(calls, 1);
}

TEST(BroadcastReceiverLifetime, ATokenMayOutliveItsBus) {
  int calls = 0;
  Subscription token;
  // The bus is given this log, so the log is declared outside the block and outlives it.
  Log log;
  {
    BroadcastReceiver bus{log};
    token = bus.listen(topics::kConnection, [&](int) { ++calls; });
    bus.publish(topics::kConnection, ConnectionStage::kLinkUp);
  }
  // An active token just means it has not been cancelled or moved from; it does not tell whether
  // the bus still exists.
  EXPECT_TRUE(token.active());
  token.cancel();  // reaches nothing: AddressSanitizer would report a dead bus being touched
  EXPECT_EQ(calls, 1);
}

// Pins the literal topic strings, so that renaming one fails here.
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
