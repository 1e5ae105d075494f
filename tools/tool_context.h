#pragma once

#include "app/platform/app_context.h"
#include "app/protocol/message_scope.h"

namespace orlivo::tool {

// The object graph of one command: the core as the application builds it, on a scheduler that
// runs nothing by itself (a command never waits for a timer). Each command makes its own.
class ToolContext {
 public:
  ToolContext();

  template <class T>
  T& get() {
    return _context.get<T>();
  }
  AppContext& context() { return _context; }
  // What a message built by the command reads (the store, the device state).
  const MessageScope& messageScope();

 private:
  AppContext _context;
};

}  // namespace orlivo::tool
