#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/platform/app_context.h"
#include "app/platform/bytes.h"
#include "app/platform/clock.h"
#include "app/platform/log.h"
#include "app/platform/manual_scheduler.h"
#include "app/platform/recording_communicator.h"

namespace orlivo::testkit {

// A fresh application context per test: manual scheduler, fixed clock (2024-03-05 07:08:09),
// a transport that records every frame, and a log that captures every line.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest();

  // Frames handed to the transport, as lower-case hex.
  std::vector<std::string> sentHex() const;
  // Hands bytes to the message center as if the processor had sent them.
  void receive(const Bytes& bytes);
  void receiveHex(const std::string& hex);

  AppContext context;
  ManualScheduler& scheduler;
  FixedClock& clock;
  RecordingCommunicator& transport;
  Log& log;
};

// Parses hex text (white space allowed) into bytes; fails the test on bad text.
Bytes hexBytes(const std::string& hex);

// A complete device frame: v1 with start byte 0xEF, or v2 with start byte 0xFA.
Bytes deviceFrame(int code, const Bytes& payload);
Bytes v2Frame(const Bytes& payloadWithCode);

}  // namespace orlivo::testkit
