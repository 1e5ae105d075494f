/*
 * Ties a communicator to a transport and, on destruction, clears the target unless another has
 * replaced it.
 */
#include "app/platform/communicator.h"

namespace orlivo {

Communicator::~Communicator() {
  if (_attachedTo != nullptr && _attachedTo->target() == this) {
    _attachedTo->setTarget(nullptr);
  }
}

void Communicator::attachTo(CurrentTransport& transport) {
  transport.setTarget(this);
  _attachedTo = &transport;
}

}  // namespace orlivo
