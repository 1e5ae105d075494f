#pragma once

#include <cstdint>

#include "app/platform/byte_reader.h"
#include "app/platform/byte_writer.h"
#include "app/platform/channel_value.h"

namespace orlivo::fuzz {

// A compact byte form of channel values, so the fuzzer can build the nested maps the plug-in
// sends. Texts usually come from a table of the keys and values the event router knows, so
// mutations stay close to real events. Every byte string decodes to some value.
ChannelValue decodeChannelValue(ByteReader& in, int depth = 0);
void encodeChannelValue(const ChannelValue& value, ByteWriter& out);

}  // namespace orlivo::fuzz
