#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/subscription.h"

namespace orlivo {

// The six topics of the in-process bus; each carries one integer.
namespace topics {
inline constexpr const char* kConnection = "quill-topic-connection";
inline constexpr const char* kInitStarted = "quill-topic-init-started";
inline constexpr const char* kInitFinished = "quill-topic-init-finished";
inline constexpr const char* kDataUpdated = "quill-topic-data-updated";
inline constexpr const char* kAuthenticate = "quill-topic-authenticate";
inline constexpr const char* kImport = "quill-topic-import";
}  // namespace topics

// Values of "quill-topic-connection": how far the link and the initialisation have come.
enum class ConnectionStage : int {
  kDown = 0,              // the link went down
  kLinkUp = 1,            // connected, services not yet discovered
  kIndicationsReady = 2,  // the processor's indications are enabled
  kInitialised = 3,       // the parameter dump has been applied
};

// Values of "quill-topic-authenticate": the processor's verdict on the connection.
enum class AuthVerdict : int {
  kWrongPassword = -1,
  kPasswordNeeded = 0,
  kAccepted = 1,
};

// Values of "quill-topic-init-started": why the processor is about to send its parameters.
enum class InitKind : int {
  kAfterConnection = 0,     // the device list closed with a connection
  kAfterFactoryReset = 1,   // the user confirmed the factory reset
  kAfterImportStopped = 2,  // an import stopped before its last slice
};

// The value of "quill-topic-import": the acknowledgement's code byte, which is always this.
inline constexpr int kImportAcknowledged = 1;

// The value of topics that only signal an event ("init-finished", "data-updated").
inline constexpr int kNoTopicValue = 0;

// Publish/subscribe bus keyed by topic name. Handlers run synchronously in subscription order;
// a failing handler is logged and skipped, the publisher never sees it.
class BroadcastReceiver {
 public:
  using Handler = std::function<void(int)>;

  // A failing handler is reported to `log`, which must outlive the bus.
  using Collaborators = orlivo::Collaborators<Log>;
  explicit BroadcastReceiver(Log& log);

  // Appends the handler to the topic's list (no duplicate check), for as long as the bus lives.
  void subscribe(const std::string& topic, Handler handler);
  // Appends the handler as subscribe does, until the returned token is destroyed: that removes
  // this handler alone, and a handler removed while its topic is being delivered is not called
  // afterwards. The token may outlive the bus.
  [[nodiscard]] Subscription listen(const std::string& topic, Handler handler);
  // Calls every handler of the topic with the value; nothing when the topic has none.
  void publish(const std::string& topic, int value);
  // Publishes a named value (one of the enums above) as its integer.
  template <class Value>
  requires std::is_enum_v<Value>
  void publish(const std::string& topic, Value value) { publish(topic, static_cast<int>(value)); }
  // Publishes a topic that only signals an event.
  void publish(const std::string& topic) { publish(topic, kNoTopicValue); }
  // Removes every handler of the topic, whoever subscribed it.
  void unsubscribe(const std::string& topic);
  std::size_t handlerCount(const std::string& topic) const;

 private:
  struct Slot {
    Handler handler;
    // Its token removed it: a delivery already under way skips it.
    bool left = false;
  };
  using Topics = std::map<std::string, std::vector<std::shared_ptr<Slot>>>;

  static void leave(Topics& handlers, const std::string& topic, const std::shared_ptr<Slot>& slot);

  // Shared with the tokens, which hold it weakly.
  std::shared_ptr<Topics> _handlers;
  Logger _log;
};

}  // namespace orlivo
