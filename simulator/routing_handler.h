#pragma once

#include "app/platform/byte_reader.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"

namespace orlivo {

// The processor's handling of the routing and mixing messages: one routing entry, the sources
// of the mix slots, the frequency mix and the input source.
class RoutingHandler {
 public:
  static bool handles(int code);
  // Applies the message, or changes nothing and says why.
  static Status apply(int code, ByteReader& in, DataCenter& memory);

 private:
  static Status applyRoute(ByteReader& in, ModeModel& live);
  static void applyMixSources(ByteReader& in, ModeModel& live);
  static void applyFrequencyMix(ByteReader& in, ModeModel& live);
};

}  // namespace orlivo
