#pragma once

#include <vector>

#include "app/model/cross_over.h"
#include "app/model/delay.h"
#include "app/model/equalizer.h"
#include "app/model/feature_model.h"
#include "app/model/phase.h"
#include "app/model/volume.h"
#include "app/store/data_center.h"

namespace orlivo {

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

// Copies on the working copy, through the feature models: each changed value goes out with its
// model's message and coalescing, and the models notify.
class ChannelCopy {
 public:
  using Collaborators =
      orlivo::Collaborators<DataCenter, Equalizer, CrossOver, Volume, Phase, Delay>;
  ChannelCopy(const DataCenter& store, Equalizer& equalizer, CrossOver& crossOver, Volume& volume,
              Phase& phase, Delay& delay)
      : _store(store),
        _equalizer(equalizer),
        _crossOver(crossOver),
        _volume(volume),
        _phase(phase),
        _delay(delay) {}

  // The chosen values of `from` onto every target; `from` itself and blocked targets are left
  // alone.
  CopyOutcome copy(int from, const OutputList& targets, const CopyChoice& choice);

 private:
  // Only the outputs whose value differs are set, so an unchanged output sends nothing.
  void copyLevels(int from, const OutputList& targets, const CopyChoice& choice);

  const DataCenter& _store;
  Equalizer& _equalizer;
  CrossOver& _crossOver;
  Volume& _volume;
  Phase& _phase;
  Delay& _delay;
};

}  // namespace orlivo
