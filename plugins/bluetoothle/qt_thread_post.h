#pragma once

#include "app/platform/thread_post.h"

namespace orlivo {

// Posts work to the thread of the Qt application object, through Qt's queued calls (safe from
// any thread). Work posted after the application object is gone is dropped.
class QtThreadPost : public ThreadPost {
 public:
  void post(std::function<void()> work) override;
};

}  // namespace orlivo
