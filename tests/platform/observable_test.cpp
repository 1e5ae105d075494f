/*
 * Exercises listeners that go away around a notify: removed by another listener, by themselves, or
 * through a subscription token, which may also live longer than the model it came from.
 */
#include "app/platform/observable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orlivo {
namespace {

TEST(Observable, ListenerRemovedDuringNotifyIsNotCalledAfterwards) {
  Observable model;
  std::vector<int> calls;
  // Captured by reference, because the id is known only once the second listener is added, after
  // the lambda that uses it.
  ListenerId second = 0;
  model.addListener([&] {
    calls.push_back(1);
    model.removeListener(second);
  });
  second = model.addListener([&] { calls.push_back(2); });
  model.notify();
  // This round removes an id that is already gone, which must do no harm.
  model.notify();
  EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

TEST(Observable, ListenerMayRemoveItselfWhileRunning) {
  Observable model;
  int calls = 0;
  ListenerId self = 0;
  self = model.addListener([&] {
    ++calls;
    // The listener is taken out while its own call is still running.
    model.removeListener(self);
  });
  model.notify();
  model.notify();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(model.listenerCount(), 0u);
}

TEST(Observable, ATokenRemovesItsOwnListenerOnly) {
  Observable model;
  std::vector<int> calls;
  auto first = std::make_unique<Subscription>(model.listen([&] { calls.push_back(1); }));
  Subscription second = model.listen([&] { calls.push_back(2); });
  first.reset();
  model.notify();
  EXPECT_EQ(calls, std::vector<int>{2});
  EXPECT_EQ(model.listenerCount(), 1u);
}

TEST(Observable, ATokenMayOutliveItsModel) {
  int calls = 0;
  Subscription token;
  {
    Observable model;
    // Move assignment hands the listener to a token declared outside the model's scope.
    token = model.listen([&] { ++calls; });
    model.notify();
  }
  token.cancel();  // the model is gone: AddressSanitizer would report a touch
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(token.active());
}

}  // namespace
}  // namespace orlivo
