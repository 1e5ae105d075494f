#pragma once

#include "app/platform/byte_reader.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"

namespace orlivo {

// The processor's handling of the level, time and polarity messages: output levels, delays and
// phases (one code per output), the master level, an output's mute and the three noise gates.
class LevelHandler {
 public:
  static bool handles(int code);
  // Applies the message, or changes nothing and says why.
  static Status apply(int code, ByteReader& in, DataCenter& memory);

 private:
  static void applyOutput(int code, ByteReader& in, ModeModel& live);
  static void applyMute(ByteReader& in, DataCenter& memory);
  static void applyNoiseGates(ByteReader& in, ModeModel& live);
};

}  // namespace orlivo
