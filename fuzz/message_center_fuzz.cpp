// The receive path with arbitrary bytes in arbitrary chunks.
#include "fuzz/message_center_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orlivo::fuzz::runMessageCenter(data, size);
  return 0;
}
