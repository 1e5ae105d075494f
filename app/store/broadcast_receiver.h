#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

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

// Publish/subscribe bus keyed by topic name. Handlers run synchronously in subscription order;
// a failing handler is logged and skipped, the publisher never sees it.
class BroadcastReceiver {
 public:
  using Handler = std::function<void(int)>;

  static BroadcastReceiver& instance();

  // Appends the handler to the topic's list (no duplicate check).
  void subscribe(const std::string& topic, Handler handler);
  // Calls every handler of the topic with the value; nothing when the topic has none.
  void publish(const std::string& topic, int value);
  // Removes every handler of the topic, whoever subscribed it.
  void unsubscribe(const std::string& topic);
  std::size_t handlerCount(const std::string& topic) const;

 private:
  std::map<std::string, std::vector<Handler>> _handlers;
};

}  // namespace orlivo
