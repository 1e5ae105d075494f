#pragma once

#include "app/platform/bytes.h"

namespace orlivo {

// The transport the message center writes frames to. The concrete transport registers itself as
// the current one when it is made.
class Communicator {
 public:
  virtual ~Communicator();

  // Hands one complete frame to the transport; true when it was accepted (it may still drop it).
  virtual bool sendData(const Bytes& bytes) = 0;

  // Sends through the current transport; false, doing nothing, when none is registered.
  static bool send(const Bytes& bytes);
  static void setCurrent(Communicator* communicator);
  static Communicator* current();
};

}  // namespace orlivo
