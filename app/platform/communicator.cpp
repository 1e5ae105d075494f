#include "app/platform/communicator.h"

#include "app/platform/app_context.h"

namespace orlivo {

namespace {
// The context's switch, if the context has made one (it is never made just to be asked).
CurrentTransport* existingSwitch() {
  if (!AppContext::exists() || !AppContext::current().has<CurrentTransport>()) {
    return nullptr;
  }
  return &AppContext::current().get<CurrentTransport>();
}
}  // namespace

Communicator::~Communicator() {
  CurrentTransport* s = existingSwitch();
  if (s != nullptr && s->target() == this) {
    s->setTarget(nullptr);
  }
}

bool Communicator::send(const Bytes& bytes) {
  return AppContext::current().get<CurrentTransport>().sendData(bytes);
}

void Communicator::setCurrent(Communicator* communicator) {
  AppContext::current().get<CurrentTransport>().setTarget(communicator);
}

Communicator* Communicator::current() {
  CurrentTransport* s = existingSwitch();
  return s == nullptr ? nullptr : s->target();
}

}  // namespace orlivo
