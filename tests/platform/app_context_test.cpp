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
  using Collaborators = orlivo::Collaborators<First>;
  explicit Second(First& first) : first(first) { first.value = 7; }
  ~Second() {
    // Later instances may still use earlier ones while they go away.
    gEvents.push_back("~Second sees " + std::to_string(first.value));
  }
  First& first;
};

TEST(AppContext, EachContextHasItsOwnInstancesDestroyedInReverseOrder) {
  gEvents.clear();
  {
    AppContext outer;
    outer.get<Second>();
    EXPECT_EQ(outer.get<First>().value, 7);
    {
      AppContext inner;
      EXPECT_EQ(inner.get<First>().value, 0) << "a fresh context starts fresh";
      EXPECT_EQ(&AppContext::innermostForTests(), &inner);
    }
    EXPECT_EQ(&AppContext::innermostForTests(), &outer);
  }
  EXPECT_EQ(gEvents, (std::vector<std::string>{"~First", "~Second sees 7", "~First"}));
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

struct SystemService;

// An abstract key that names the implementation a context uses when none was provided.
struct DefaultedService {
  using DefaultImplementation = SystemService;
  virtual ~DefaultedService() = default;
  virtual std::string name() const = 0;
};

struct SystemService : DefaultedService {
  using Collaborators = orlivo::Collaborators<First>;
  explicit SystemService(First& first) : first(first) {}
  std::string name() const override { return "system"; }
  First& first;
};

struct TestService : DefaultedService {
  std::string name() const override { return "test"; }
};

TEST(AppContext, AnAbstractKeyTakesItsDefaultImplementationOnlyWhenNoneWasProvided) {
  AppContext bare;
  EXPECT_EQ(bare.get<DefaultedService>().name(), "system");
  EXPECT_EQ(&static_cast<SystemService&>(bare.get<DefaultedService>()).first, &bare.get<First>())
      << "the default is wired from the context's instances";

  AppContext provided;
  provided.emplace<DefaultedService, TestService>();
  EXPECT_EQ(provided.get<DefaultedService>().name(), "test");
  EXPECT_EQ((provided.getOr<DefaultedService, SystemService>().name()), "test")
      << "a root's choice does not replace what a test provided";
}

// Asks the context for First while it goes away, after First itself is gone.
struct LateReader {
  explicit LateReader(AppContext& context) : context(context) {}
  ~LateReader() { context.get<First>(); }
  AppContext& context;
};

TEST(AppContextDeathTest, LookingUpADestroyedTypeDuringTeardownIsAnError) {
  EXPECT_DEATH(
      {
        AppContext context;
        context.emplace<LateReader>(context);
        context.get<First>();  // made after the reader, so destroyed before it
      },
      "looked up while its context is being destroyed");
}

}  // namespace
}  // namespace orlivo
