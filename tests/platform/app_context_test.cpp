#include "app/platform/app_context.h"

#include <gtest/gtest.h>

#include <optional>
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

// Lookups are remembered per type; what is remembered must never outlive its context or leak
// into another one, even one built in the same storage.
TEST(AppContext, AnInstanceIsNeverAnsweredFromAnotherContext) {
  std::optional<AppContext> context;
  context.emplace();
  context->get<First>().value = 3;
  EXPECT_EQ(context->get<First>().value, 3);
  context.reset();
  context.emplace();
  EXPECT_EQ(context->get<First>().value, 0) << "a context in the same storage starts fresh";
  {
    AppContext inner;
    inner.get<First>().value = 5;
    EXPECT_EQ(context->get<First>().value, 0);
    EXPECT_EQ(inner.get<First>().value, 5);
    EXPECT_EQ(context->get<First>().value, 0);
  }
  context.reset();
  EXPECT_FALSE(AppContext::exists());
}

struct Service {
  virtual ~Service() = default;
  virtual std::string name() const = 0;
};

struct NamedService : Service {
  ~NamedService() override { gEvents.push_back("~NamedService"); }
  std::string name() const override { return "named"; }
};

// Takes what it uses through its constructor; the context wires it from its own instances.
struct Client {
  using Collaborators = orlivo::Collaborators<First, Service>;
  Client(First& first, Service& service) : first(first), service(service) {}
  ~Client() { gEvents.push_back("~Client uses " + service.name()); }
  First& first;
  Service& service;
};

TEST(AppContext, ClassWithCollaboratorsIsBuiltFromTheContextsInstancesAndGoesFirst) {
  gEvents.clear();
  {
    AppContext context;
    NamedService& service = context.emplace<Service, NamedService>();
    Client& client = context.get<Client>();
    EXPECT_EQ(&client.service, &service) << "the provided implementation of the abstract key";
    EXPECT_EQ(&client.first, &context.get<First>())
        << "a default-constructible one, made on demand";
    EXPECT_EQ(&context.get<Client>(), &client) << "built once";
  }
  // The client was made after both collaborators, so it goes before them.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"~Client uses named", "~First", "~NamedService"}));
}

}  // namespace
}  // namespace orlivo
