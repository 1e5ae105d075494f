#pragma once

#include <vector>

#include "app/platform/communicator.h"

namespace orlivo {

// A transport that keeps every frame handed to it, for tests and for the command-line replay.
class RecordingCommunicator : public Communicator {
 public:
  RecordingCommunicator() = default;
  // Receives the frames sent through `transport` from now on.
  explicit RecordingCommunicator(CurrentTransport& transport) { attachTo(transport); }
  bool sendData(const Bytes& bytes) override {
    frames.push_back(bytes);
    return true;
  }
  std::vector<Bytes> frames;
};

}  // namespace orlivo
