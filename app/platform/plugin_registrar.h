#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orlivo {

class ChannelMessenger;
class Scheduler;

// What the host hands a native plug-in when it registers it: the channels to serve, the
// application thread's timers and the command-line arguments (UTF-8, program path dropped).
class PluginRegistrar {
 public:
  virtual ~PluginRegistrar() = default;

  virtual ChannelMessenger& messenger() = 0;
  virtual Scheduler& scheduler() = 0;
  virtual const std::vector<std::string>& arguments() const = 0;
  // The registrar keeps the plug-in's object alive until the application ends.
  virtual void keepAlive(std::shared_ptr<void> object) = 0;
};

}  // namespace orlivo
