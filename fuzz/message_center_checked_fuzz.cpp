// The receive path with every checksum made right first, so mutations reach the decoders.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "fuzz/message_center_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orlivo::Bytes bytes(data, data + size);
  if (bytes.size() > 1) {
    orlivo::Bytes body(bytes.begin() + 1, bytes.end());
    orlivo::fuzz::fixChecksums(body);
    std::copy(body.begin(), body.end(), bytes.begin() + 1);
  }
  orlivo::fuzz::runMessageCenter(bytes.data(), bytes.size());
  return 0;
}
