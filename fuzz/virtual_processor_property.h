#pragma once

#include <cstddef>
#include <cstdint>

namespace orlivo::fuzz {

// Feeds arbitrary bytes, in arbitrary chunks, to the virtual processor as if the application had
// written them, and checks that everything it answers is a well-formed frame.
void runVirtualProcessor(const std::uint8_t* data, std::size_t size);

}  // namespace orlivo::fuzz
