/*
 * Gives each test its own application context and builds the byte frames that tests feed into it.
 * Bytes passed to receive go straight to the message center, while frames going out are kept by
 * the recording transport and read back as hex.
 */
#include "tests/support/core_fixture.h"

#include "app/protocol/message.h"
#include "app/protocol/message_center.h"

namespace orlivo::testkit {

// The references bind to objects owned by context, which is declared first and therefore outlives
// them.
CoreTest::CoreTest()
    : scheduler(context.emplace<Scheduler, ManualScheduler>()),
      clock(context.emplace<Clock, FixedClock>(LocalDateTime{2024, 3, 5, 7, 8, 9})),
      transport(context.emplace<RecordingCommunicator>(context.get<CurrentTransport>())),
      log(context.get<Log>()) {
  log.startCapture();
}

std::vector<std::string> CoreTest::sentHex() const {
  std::vector<std::string> out;
  for (const Bytes& frame : transport.frames) {
    out.push_back(toHex(frame));
  }
  return out;
}

void CoreTest::receive(const Bytes& bytes) { context.get<MessageCenter>().onReceive(bytes); }

void CoreTest::receiveHex(const std::string& hex) { receive(hexBytes(hex)); }

Bytes hexBytes(const std::string& hex) {
  Bytes out;
  EXPECT_TRUE(fromHex(hex, out)) << "bad hex in test: " << hex;
  return out;
}

Bytes deviceFrame(int code, const Bytes& payload) {
  Bytes frame{kDeviceStartByte, static_cast<std::uint8_t>(code),
              static_cast<std::uint8_t>(payload.size())};
  frame.insert(frame.end(), payload.begin(), payload.end());
  frame.push_back(Message::checksum(payload));
  return frame;
}

Bytes v2Frame(const Bytes& payloadWithCode) {
  // The length counts the payload plus its trailing checksum, so 4 payload bytes give 00 05. The
  // first checksum covers the three header bytes, the second only the payload.
  std::size_t l = payloadWithCode.size() + 1;
  Bytes frame{kV2StartByte, static_cast<std::uint8_t>(l >> 8), static_cast<std::uint8_t>(l & 0xFF)};
  frame.push_back(Message::checksum(frame));
  frame.insert(frame.end(), payloadWithCode.begin(), payloadWithCode.end());
  frame.push_back(Message::checksum(payloadWithCode));
  return frame;
}

}  // namespace orlivo::testkit
