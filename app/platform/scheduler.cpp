/*
 * Looks the scheduler up in the current AppContext at each call.
 */
#include "app/platform/scheduler.h"

#include "app/platform/app_context.h"

namespace orlivo {

Scheduler& Scheduler::current() { return AppContext::current().get<Scheduler>(); }

}  // namespace orlivo
