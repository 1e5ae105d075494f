// The virtual processor's receive path with every checksum made right first.
#include <algorithm>

#include "app/protocol/message.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/virtual_processor_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orlivo::Bytes bytes(data, data + size);
  if (bytes.size() > 1) {
    orlivo::Bytes body(bytes.begin() + 1, bytes.end());
    orlivo::fuzz::fixChecksums(body, orlivo::kAppStartByte);
    std::copy(body.begin(), body.end(), bytes.begin() + 1);
  }
  orlivo::fuzz::runVirtualProcessor(bytes.data(), bytes.size());
  return 0;
}
