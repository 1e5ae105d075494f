#pragma once

#include "app/platform/bytes.h"

namespace orlivo {

class CurrentTransport;

// The transport the message center writes frames to. A concrete transport attaches itself to the
// context's CurrentTransport to receive the frames, and detaches when it goes.
class Communicator {
 public:
  Communicator() = default;
  Communicator(const Communicator&) = delete;
  Communicator& operator=(const Communicator&) = delete;
  virtual ~Communicator();

  // Hands one complete frame to the transport; true when it was accepted (it may still drop it).
  virtual bool sendData(const Bytes& bytes) = 0;

  // Makes this the target of `transport` until another is attached or this one is destroyed.
  void attachTo(CurrentTransport& transport);

 private:
  CurrentTransport* _attachedTo = nullptr;
};

// The transport of an application context as the message center holds it: it forwards each frame
// to the communicator attached at that moment (the BLE link in the application, a recorder in
// tests), so the link behind it may be replaced while the message center keeps its one transport.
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
