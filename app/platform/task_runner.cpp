#include "app/platform/task_runner.h"

#include "app/platform/app_context.h"
#include "app/platform/scheduler.h"

namespace orlivo {

TaskRunner& TaskRunner::instance() {
  AppContext& context = AppContext::current();
  if (!context.has<TaskRunner>()) {
    context.emplace<TaskRunner, ImmediateTaskRunner>();
  }
  return context.get<TaskRunner>();
}

void ImmediateTaskRunner::post(std::function<void()> work, std::function<void()> done) {
  work();
  Scheduler::current().after(0, std::move(done));
}

}  // namespace orlivo
