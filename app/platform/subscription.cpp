#include "app/platform/subscription.h"

#include <utility>

namespace orlivo {

Subscription::Subscription(Subscription&& other) noexcept
    : _leave(std::exchange(other._leave, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    cancel();
    _leave = std::exchange(other._leave, nullptr);
  }
  return *this;
}

void Subscription::cancel() {
  // Taken out first: leaving may destroy what owns this token.
  std::function<void()> leave = std::exchange(_leave, nullptr);
  if (leave) {
    leave();
  }
}

}  // namespace orlivo
