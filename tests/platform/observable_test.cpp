#include "app/platform/observable.h"

#include <gtest/gtest.h>

#include <vector>

namespace orlivo {
namespace {

TEST(Observable, ListenerRemovedDuringNotifyIsNotCalledAfterwards) {
  Observable model;
  std::vector<int> calls;
  ListenerId second = 0;
  model.addListener([&] {
    calls.push_back(1);
    model.removeListener(second);
  });
  second = model.addListener([&] { calls.push_back(2); });
  model.notify();
  model.notify();
  EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

TEST(Observable, ListenerMayRemoveItselfWhileRunning) {
  Observable model;
  int calls = 0;
  ListenerId self = 0;
  self = model.addListener([&] {
    ++calls;
    model.removeListener(self);
  });
  model.notify();
  model.notify();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(model.listenerCount(), 0u);
}

}  // namespace
}  // namespace orlivo
