// The virtual processor's receive path with arbitrary bytes in arbitrary chunks.
#include "fuzz/virtual_processor_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orlivo::fuzz::runVirtualProcessor(data, size);
  return 0;
}
