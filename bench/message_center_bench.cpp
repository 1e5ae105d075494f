// Receiving a full parameter dump in 20-byte indications, against one checksum pass over the same
// bytes: the figure is how many checksum passes the whole receive path costs.
#include <benchmark/benchmark.h>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/platform/manual_scheduler.h"
#include "app/protocol/dump_layout.h"
#include "app/protocol/message.h"
#include "app/protocol/message_center.h"
#include "app/protocol/message_v2.h"
#include "bench/support/ratio_report.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

Bytes dumpFrame() {
  Bytes payload(dumpPayloadBytes(2));
  for (std::size_t i = 0; i < payload.size(); ++i) {
    payload[i] = static_cast<std::uint8_t>(i * 31 + 7);
  }
  payload[0] = 0;
  payload[1] = 9;  // pseudo-random content: framed, checked and handed to the dump decoder
  std::size_t l = payload.size() + 1;
  Bytes frame{kV2StartByte, static_cast<std::uint8_t>(l >> 8), static_cast<std::uint8_t>(l)};
  frame.push_back(Message::checksum(frame));
  frame.insert(frame.end(), payload.begin(), payload.end());
  frame.push_back(Message::checksum(payload));
  return frame;
}

void ChecksumPass(benchmark::State& state) {
  Bytes frame = dumpFrame();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Message::checksum(frame));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(ChecksumPass);

void ReceiveDumpIn20ByteChunks(benchmark::State& state) {
  AppContext context;
  // The stale-frame timer is restarted on every chunk, as in the application.
  context.emplace<Scheduler, ManualScheduler>();
  the<Device>();  // dump progress is reported on every chunk, as in the application
  Bytes frame = dumpFrame();
  MessageCenter& center = the<MessageCenter>();
  for (auto _ : state) {
    for (std::size_t at = 0; at < frame.size(); at += 20) {
      std::size_t n = std::min<std::size_t>(20, frame.size() - at);
      center.onReceive(ByteView(frame.data() + at, n));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(ReceiveDumpIn20ByteChunks);

const bool kRegistered = [] {
  bench::compareAgainst("ReceiveDumpIn20ByteChunks", "ChecksumPass");
  return true;
}();

}  // namespace
}  // namespace orlivo

ORLIVO_BENCHMARK_MAIN()
