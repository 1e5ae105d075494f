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

// The transport of an application context as the message center holds it: it forwards each frame
// to the communicator that is current at that moment (the BLE link in the application, a recorder
// in tests), so the link behind it may be replaced while the message center keeps its one
// transport.
class CurrentTransport final : public Communicator {
 public:
  bool sendData(const Bytes& bytes) override {
    return _target != nullptr && _target->sendData(bytes);
  }
  Communicator* target() const { return _target; }
  void setTarget(Communicator* target) { _target = target; }

 private:
  Communicator* _target = nullptr;
};

}  // namespace orlivo
