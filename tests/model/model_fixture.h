#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/platform/bytes.h"
#include "app/platform/observable.h"
#include "tests/support/core_fixture.h"

namespace orlivo::testkit {

// A fresh context plus helpers to read the frames the models handed to the message center.
class ModelTest : public CoreTest {
 protected:
  // The hex of a v1 frame the application sends: 0xEE, code, length, payload, payload sum.
  static std::string appFrame(int code, const std::string& payloadHex);
  // Frames sent so far.
  std::size_t sentCount() const { return transport.frames.size(); }
  // Code byte of the n-th frame sent.
  int codeOf(std::size_t n) const { return transport.frames.at(n).at(1); }
  // Payload of the n-th frame sent.
  Bytes payloadOf(std::size_t n) const;
  // Signed big-endian word at offset of a payload.
  static int signedWordAt(const Bytes& payload, std::size_t offset);
};

// Counts the notifications of a model.
class NotifyCounter {
 public:
  explicit NotifyCounter(Observable& model) {
    model.addListener([this] { ++count; });
  }
  int count = 0;
};

}  // namespace orlivo::testkit
