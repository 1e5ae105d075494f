#include "app/platform/app_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlivo {
namespace {

std::vector<std::string> gEvents;

struct First {
  ~First() { gEvents.push_back("~First"); }
  int value = 0;
};

struct Second {
  Second() { AppContext::current().get<First>().value = 7; }
  ~Second() {
    // Later instances may still use earlier ones while they go away.
    gEvents.push_back("~Second sees " + std::to_string(AppContext::current().get<First>().value));
  }
};

TEST(AppContext, EachContextHasItsOwnInstancesDestroyedInReverseOrder) {
  gEvents.clear();
  {
    AppContext outer;
    outer.get<Second>();
    EXPECT_EQ(outer.get<First>().value, 7);
    {
      AppContext inner;
      EXPECT_EQ(AppContext::current().get<First>().value, 0) << "a fresh context starts fresh";
    }
    EXPECT_EQ(&AppContext::current(), &outer);
  }
  EXPECT_EQ(gEvents, (std::vector<std::string>{"~First", "~Second sees 7", "~First"}));
  EXPECT_FALSE(AppContext::exists());
}

}  // namespace
}  // namespace orlivo
