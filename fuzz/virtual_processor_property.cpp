#include "fuzz/virtual_processor_property.h"

#include <vector>

#include "app/protocol/message.h"
#include "fuzz/fuzz_support.h"
#include "simulator/virtual_processor.h"

namespace orlivo::fuzz {

namespace {

bool wellFormed(const Bytes& frame) {
  if (frame.size() < 4) {
    return false;
  }
  ByteView all(frame);
  if (frame[0] == kDeviceStartByte) {
    std::size_t n = frame[2];
    return frame.size() == n + 4 && Message::checksum(all.subspan(3, n)) == frame.back();
  }
  if (frame[0] == kV2StartByte) {
    std::size_t l = static_cast<std::size_t>(frame[1]) * 256 + frame[2];
    return Message::checksum(all.first(3)) == frame[3] && frame.size() == l + 4 &&
           Message::checksum(all.subspan(4, l - 1)) == frame.back();
  }
  return false;
}

}  // namespace

void runVirtualProcessor(const std::uint8_t* data, std::size_t size) {
  ProcessorSettings settings;
  settings.protocolVersion = size > 0 && (data[0] & 0x80) != 0 ? 1 : 2;
  VirtualProcessor processor(settings);
  std::vector<Bytes> answers;
  processor.setOutput([&](const Bytes& frame) { answers.push_back(frame); });
  for (ByteView chunk : chunksOf(data, size)) {
    processor.receive(chunk);
    if (!chunk.empty() && chunk[0] == 0x00 && chunk.size() == 1) {
      processor.connectionLost();
    }
  }
  for (const Bytes& frame : answers) {
    FUZZ_CHECK(wellFormed(frame));
  }
}

}  // namespace orlivo::fuzz
