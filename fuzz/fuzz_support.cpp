/*
 * Prepares what fuzz targets share: a context with test doubles, a reset store, and input that is
 * cut into chunks or given valid checksums. Chunk sizes depend on the input alone, so a finding
 * can be replayed.
 */
#include "fuzz/fuzz_support.h"

#include <algorithm>

#include "app/protocol/message.h"
#include "app/protocol/message_v2.h"
#include "app/store/data_center.h"

namespace orlivo::fuzz {

Harness::Harness()
    : scheduler(context.emplace<Scheduler, ManualScheduler>()),
      transport(context.emplace<RecordingCommunicator>(context.get<CurrentTransport>())) {}

void provideFactoryStore(AppContext& context) {
  static const DataCenter factory;
  static DataCenter store;
  store = factory;
  context.provide<DataCenter>(store);
}

std::vector<ByteView> chunksOf(const std::uint8_t* data, std::size_t size) {
  std::vector<ByteView> chunks;
  if (size == 0) {
    return chunks;
  }
  std::uint32_t state = data[0] * 2654435761u + 1;
  std::size_t at = 1;
  while (at < size) {
    state = state * 1103515245u + 12345u;
    // Uses the generator's upper bits, as the low bits of such a generator repeat quickly.
    std::size_t n = 1 + ((state >> 16) % 64);
    n = std::min(n, size - at);
    chunks.emplace_back(data + at, n);
    at += n;
  }
  return chunks;
}

void fixChecksums(Bytes& bytes, std::uint8_t v1Start) {
  std::size_t i = 0;
  while (i + 4 <= bytes.size()) {
    if (bytes[i] == v1Start) {
      std::size_t n = bytes[i + 2];
      if (i + n + 4 > bytes.size()) {
        return;
      }
      // A v1 frame has n payload bytes from offset 3, then their checksum: with n = 2 it sits at
      // offset 5.
      bytes[i + n + 3] = Message::checksum(ByteView(bytes.data() + i + 3, n));
      i += n + 4;
    } else if (bytes[i] == kV2StartByte) {
      bytes[i + 3] = Message::checksum(ByteView(bytes.data() + i, 3));
      std::size_t l = static_cast<std::size_t>(bytes[i + 1]) * 256 + bytes[i + 2];
      // A v2 length counts the body and its checksum: l = 5 means four body bytes from offset 4
      // and the checksum at offset 8.
      if (l < 2 || i + l + 4 > bytes.size()) {
        return;
      }
      bytes[i + l + 3] = Message::checksum(ByteView(bytes.data() + i + 4, l - 1));
      i += l + 4;
    } else {
      ++i;
    }
  }
}

}  // namespace orlivo::fuzz
