#pragma once

#include <cstddef>
#include <cstdint>

namespace orlivo::fuzz {

// Feeds arbitrary bytes, in arbitrary chunks, to the message center as if the processor had sent
// them, and checks that the receive buffer stays bounded and that a valid frame is delivered
// again once the link was idle long enough or went down.
void runMessageCenter(const std::uint8_t* data, std::size_t size);

}  // namespace orlivo::fuzz
