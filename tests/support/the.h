#pragma once

#include "app/platform/app_context.h"

namespace orlivo {

// The instance of T in the test's innermost context. A test builds its object graph in a
// context (its fixture's, or the application's) and its helpers read it back from here; the
// application itself never looks a context up.
template <class T>
T& the() {
  return AppContext::innermostForTests().get<T>();
}

}  // namespace orlivo
