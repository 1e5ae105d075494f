#include "fuzz/message_center_property.h"

#include "app/device/device.h"
#include "app/protocol/message_center.h"
#include "app/protocol/message_v2.h"
#include "app/store/broadcast_receiver.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/the.h"

namespace orlivo::fuzz {

namespace {

// "Password correct": the processor's reply that publishes the authenticate topic with 1.
Bytes passwordAccepted() {
  Bytes payload{0, 0, 0};
  return Bytes{kDeviceStartByte, 0xF6, 3, 0, 0, 0, Message::checksum(payload)};
}

}  // namespace

void runMessageCenter(const std::uint8_t* data, std::size_t size) {
  Harness harness;
  provideFactoryStore(harness.context);
  the<Device>();
  MessageCenter& center = the<MessageCenter>();
  for (ByteView chunk : chunksOf(data, size)) {
    center.onReceive(chunk);
    // Complete frames are always consumed, so at most one partial frame is left over.
    FUZZ_CHECK(center.bufferedBytes() < static_cast<std::size_t>(kMaxV2FrameLength));
  }

  bool linkWentDown = size > 0 && (data[0] & 1) != 0;
  if (linkWentDown) {
    center.clear();
  } else {
    harness.scheduler.advance(kStaleFrameTimeoutMs);
  }
  int accepted = 0;
  the<BroadcastReceiver>().subscribe(topics::kAuthenticate,
                                     [&](int v) { accepted += v == 1 ? 1 : 0; });
  center.onReceive(passwordAccepted());
  FUZZ_CHECK(accepted == 1);
}

}  // namespace orlivo::fuzz
