/*
 * Puts a ManualScheduler in the context on construction, before get() can ask for a Scheduler, and
 * takes message scopes from the MessageCenter.
 */
#include "tools/tool_context.h"

#include "app/platform/manual_scheduler.h"
#include "app/protocol/message_center.h"

namespace orlivo::tool {

ToolContext::ToolContext() { _context.emplace<Scheduler, ManualScheduler>(); }

const MessageScope& ToolContext::messageScope() { return _context.get<MessageCenter>().scope(); }

}  // namespace orlivo::tool
