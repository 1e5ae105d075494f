#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "app/platform/bytes.h"
#include "app/store/data_center.h"
#include "app/store/tuning.h"
#include "simulator/virtual_processor.h"

namespace orlivo::testkit {

// A logged-in virtual processor that plays a given tuning and takes the frames the application
// sent, so a test can see where they leave the processor.
class ProcessorMirror {
 public:
  // The processor plays `tuning` with the band limits of `store`.
  ProcessorMirror(const Tuning& tuning, const DataCenter& store);

  // Applies frames[from..] in order.
  void apply(const std::vector<Bytes>& frames, std::size_t from = 0);
  // What the processor now plays. Solos are the application's own, so they are taken from
  // `solos`.
  Tuning tuning(const std::array<bool, kOutputCount>& solos) const;
  // Diagnostic lines of the processor (rejected messages).
  const std::vector<std::string>& lines() const { return _lines; }

 private:
  std::vector<std::string> _lines;
  VirtualProcessor _processor;
};

// A random tuning in the ranges the pages allow (levels in whole 0.25 dB steps), keeping what no
// edit changes (the inputs' availability and the reserved bytes) from `base`.
Tuning randomTuning(std::mt19937& random, const Tuning& base);
// `base` with `changes` random fields changed.
Tuning nearbyTuning(std::mt19937& random, const Tuning& base, int changes);

// Names the first field where two tunings differ ("" when equal), so a failure says which.
std::string firstDifference(const Tuning& a, const Tuning& b);

}  // namespace orlivo::testkit
