#pragma once

#include <optional>

#include "app/platform/bytes.h"

namespace orlivo {

// What an outgoing frame sets on the processor: its code and the payload bytes that address the
// parameter (channel, band, route cell, name slot...). Two waiting frames with one key carry
// values for the same parameter, so only the newer one needs to reach the processor.
//
// None for frames that must all arrive in order (import slices, save, mode selection, the
// passwords, the start-up message, factory reset, acknowledgements, the mix-slot layout) and for
// anything that is not a well-formed application v1 frame.
std::optional<Bytes> parameterKeyOf(ByteView frame);

}  // namespace orlivo
