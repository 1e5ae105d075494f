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

// A processor as it stands after power-up, for each protocol version. Built once (seven modes of
// factory values); each input starts from a copy.
const VirtualProcessor& poweredUp(int protocolVersion) {
  static const auto make = [](int version) {
    ProcessorSettings settings;
    settings.protocolVersion = version;
    return VirtualProcessor(settings);
  };
  static const VirtualProcessor version1 = make(1);
  static const VirtualProcessor version2 = make(2);
  return protocolVersion == 1 ? version1 : version2;
}

}  // namespace

void runVirtualProcessor(const std::uint8_t* data, std::size_t size) {
  int protocolVersion = size > 0 && (data[0] & 0x80) != 0 ? 1 : 2;
  // Kept between inputs only to reuse its memory; reset to the powered-up state each time.
  static VirtualProcessor processor;
  processor = poweredUp(protocolVersion);
  std::vector<Bytes> answers;
  processor.setOutput([&](const Bytes& frame) { answers.push_back(frame); });
  for (ByteView chunk : chunksOf(data, size)) {
    processor.receive(chunk);
    if (!chunk.empty() && chunk[0] == 0x00 && chunk.size() == 1) {
      processor.connectionLost();
    }
  }
  processor.setOutput(nullptr);
  for (const Bytes& frame : answers) {
    FUZZ_CHECK(wellFormed(frame));
  }
}

}  // namespace orlivo::fuzz
