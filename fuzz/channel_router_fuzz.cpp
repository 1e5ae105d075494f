// Plug-in events of any shape, interleaved with frames being written and time passing: the event
// router must reject what it does not understand without disturbing the link, and the writer must
// always come back to rest.
#include "app/ble/bluetooth_le_communicator.h"
#include "app/platform/channel_messenger.h"
#include "app/protocol/equalizer_messages.h"
#include "app/protocol/message_center.h"
#include "app/protocol/message_v2.h"
#include "fuzz/channel_value_codec.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/the.h"

namespace orlivo::fuzz {
namespace {

constexpr const char* kDevice = "AA:BB:CC:DD:EE:FF";

void run(const std::uint8_t* data, std::size_t size) {
  Harness harness;
  provideFactoryStore(harness.context);
  ChannelMessenger& messenger = AppContext::innermostForTests().get<ChannelMessenger>();
  messenger.setMethodCallHandler("bluetoothle/method",
                                 [](const std::string&, const ChannelValue&, MethodReply reply) {
                                   reply(MethodResult::success(true));
                                 });
  BluetoothLECommunicator& link = the<BluetoothLECommunicator>();
  link.connect(kDevice);

  ByteReader in(ByteView(data, size));
  while (in.ok() && in.remaining() > 0) {
    ChannelValue event = decodeChannelValue(in);
    messenger.sendMessage("bluetoothle/message", event);
    int step = in.u8();
    if ((step & 1) != 0) {
      the<MessageCenter>().sendMessage(EqualizerGainMessage(step % 16));
    }
    harness.scheduler.advance(step % 32);
    FUZZ_CHECK(the<MessageCenter>().bufferedBytes() < static_cast<std::size_t>(kMaxV2FrameLength));
  }
  // Whatever happened, every queued frame is written or dropped once time passes.
  harness.scheduler.advance(60000);
  FUZZ_CHECK(!link.busy());
  FUZZ_CHECK(link.queuedFrames() == 0);
}

}  // namespace
}  // namespace orlivo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orlivo::fuzz::run(data, size);
  return 0;
}
