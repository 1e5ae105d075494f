#pragma once

#include "app/platform/byte_reader.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"

namespace orlivo {

// The processor's handling of the equalizer and crossover messages: whole-channel gains, Qs and
// frequencies with their band mask, single-band gain, Q and frequency, the crossover of one
// output, and the answer to a band-mask question. They change the live mode only.
class EqualizerHandler {
 public:
  static bool handles(int code);
  // Applies the message, or changes nothing and says why.
  static Status apply(int code, ByteReader& in, DataCenter& memory);

 private:
  static Status applyChannel(int code, ByteReader& in, ModeModel& live);
  static Status applyBand(int code, ByteReader& in, DataCenter& memory);
  static void setBandGain(DataCenter& memory, int channel, int band, int gain);
  static Status applyCrossOver(ByteReader& in, ModeModel& live);
};

}  // namespace orlivo
