#pragma once

#include <vector>

#include "app/model/feature_model.h"

namespace orlivo {

class DataCenter;
class ModeModel;

// What "copy settings to" carries from one output to others.
struct CopyChoice {
  bool bands = false;      // the 36 equalizer bands: in use, gain, frequency, Q
  bool crossOver = false;  // high-pass and low-pass frequency and slope
  bool level = false;      // output level
  bool phase = false;      // polarity
  bool delay = false;
  bool any() const { return bands || crossOver || level || phase || delay; }
};

// Which whole-channel quantities of the equalizer a band copy changed.
struct BandChanges {
  bool gain = false;  // gain or in-use flag
  bool frequency = false;
  bool qValue = false;
};

// Copies every band of output `from` onto output `to` within one mode.
BandChanges copyBandValues(ModeModel& mode, int from, int to);

struct CopyOutcome {
  OutputList copied;   // targets that received the values, ascending
  OutputList skipped;  // targets the processor cannot take them on, ascending
};

// The targets that cannot take the chosen values: the processor reports the output absent
// (output mask), or the bands in use on `from` exceed the target's band limit.
bool copyBlocked(const DataCenter& store, const ModeModel& mode, int from, int to,
                 const CopyChoice& choice);

// Copies the chosen values of `from` onto every target within `mode` (a stored mode of a preset);
// sends nothing. `from` itself and blocked targets are left alone.
CopyOutcome copyInMode(const DataCenter& store, ModeModel& mode, int from,
                       const OutputList& targets, const CopyChoice& choice);

// The same on the working copy, through the feature models: each changed value goes out with its
// model's message and coalescing, and the models notify.
CopyOutcome copyChannel(int from, const OutputList& targets, const CopyChoice& choice);

}  // namespace orlivo
