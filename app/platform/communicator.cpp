#include "app/platform/communicator.h"

#include "app/platform/app_context.h"

namespace orlivo {

namespace {
struct CurrentCommunicator {
  Communicator* instance = nullptr;
};

CurrentCommunicator* slot() {
  return AppContext::exists() ? &AppContext::current().get<CurrentCommunicator>() : nullptr;
}
}  // namespace

Communicator::~Communicator() {
  CurrentCommunicator* s = slot();
  if (s != nullptr && s->instance == this) {
    s->instance = nullptr;
  }
}

bool Communicator::send(const Bytes& bytes) {
  Communicator* c = current();
  return c != nullptr && c->sendData(bytes);
}

void Communicator::setCurrent(Communicator* communicator) {
  AppContext::current().get<CurrentCommunicator>().instance = communicator;
}

Communicator* Communicator::current() {
  CurrentCommunicator* s = slot();
  return s == nullptr ? nullptr : s->instance;
}

}  // namespace orlivo
