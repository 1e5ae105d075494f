/*
 * Copies chosen settings from one output to others, either directly inside a given mode or live
 * through the feature models. Both paths first pass the targets through sortTargets, which settles
 * who receives the values, and then write only to the accepted ones. The returned outcome is that
 * same split, so it is decided before anything changes.
 */
#include "app/model/channel_copy.h"

#include <algorithm>

#include "app/model/cross_over.h"
#include "app/model/delay.h"
#include "app/model/equalizer.h"
#include "app/model/phase.h"
#include "app/model/volume.h"
#include "app/store/data_center.h"

namespace orlivo {

namespace {

constexpr int kOutputMask = 1;

int bandsInUse(const ModeModel& mode, int output) {
  const auto& bands = mode.eqBands[output];
  return static_cast<int>(
      std::count_if(bands.begin(), bands.end(), [](const EqualizerModel& b) { return b.active; }));
}

// Targets in ascending order without the source or repeats, split into the ones that take the
// copy and the blocked ones.
CopyOutcome sortTargets(const DataCenter& store, const ModeModel& mode, int from,
                        OutputList targets, const CopyChoice& choice) {
  // std::unique removes only adjacent repeats, so the sort has to come first: targets 3, 1, 3 from
  // source 1 leave just 3.
  std::sort(targets.begin(), targets.end());
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  CopyOutcome outcome;
  for (int to : targets) {
    if (to == from) {
      continue;
    }
    (copyBlocked(store, mode, from, to, choice) ? outcome.skipped : outcome.copied).push_back(to);
  }
  return outcome;
}

// Each setter call records an edit, schedules a message and notifies even for an equal value, so
// every field is compared first.
void copyCrossOverLive(CrossOver& crossOver, int from, int to) {
  if (crossOver.highFrequency(to) != crossOver.highFrequency(from)) {
    crossOver.setHighFrequency({to}, crossOver.highFrequency(from));
  }
  if (crossOver.highSlope(to) != crossOver.highSlope(from)) {
    crossOver.setHighSlope({to}, crossOver.highSlope(from));
  }
  if (crossOver.lowFrequency(to) != crossOver.lowFrequency(from)) {
    crossOver.setLowFrequency({to}, crossOver.lowFrequency(from));
  }
  if (crossOver.lowSlope(to) != crossOver.lowSlope(from)) {
    crossOver.setLowSlope({to}, crossOver.lowSlope(from));
  }
}

}  // namespace

BandChanges copyBandValues(ModeModel& mode, int from, int to) {
  BandChanges changes;
  for (int b = 0; b < kBandCount; ++b) {
    const EqualizerModel& source = mode.eqBands[from][b];
    EqualizerModel& target = mode.eqBands[to][b];
    // The in-use flag counts as a gain change. Flags accumulate over the bands, so one differing
    // band is enough to set them.
    changes.gain = changes.gain || target.active != source.active || target.gain != source.gain;
    changes.frequency = changes.frequency || target.frequency != source.frequency;
    changes.qValue = changes.qValue || target.qValue != source.qValue;
    // Must follow the comparisons, which need the target's old values.
    target = source;
  }
  return changes;
}

bool copyBlocked(const DataCenter& store, const ModeModel& mode, int from, int to,
                 const CopyChoice& choice) {
  // Bit n stands for output n: a mask of 5 has outputs 0 and 2 present and blocks output 1.
  if ((store.masks[kOutputMask] & (1 << to)) == 0) {
    return true;
  }
  // The limit matters only when bands are copied. Twelve bands in use fit a limit of 12 but not
  // 10, and a blocked target then receives none of the other chosen values either.
  return choice.bands && bandsInUse(mode, from) > store.eqValidNumbers[to];
}

CopyOutcome copyInMode(const DataCenter& store, ModeModel& mode, int from,
                       const OutputList& targets, const CopyChoice& choice) {
  // The source is never among the copied targets, so its values stay the same throughout the loop.
  CopyOutcome outcome = sortTargets(store, mode, from, targets, choice);
  for (int to : outcome.copied) {
    if (choice.bands) {
      copyBandValues(mode, from, to);
    }
    if (choice.crossOver) {
      mode.crossOvers[to] = mode.crossOvers[from];
    }
    if (choice.level) {
      mode.outputVolumes[to] = mode.outputVolumes[from];
    }
    if (choice.phase) {
      mode.phases[to] = mode.phases[from];
    }
    if (choice.delay) {
      mode.delays[to] = mode.delays[from];
    }
  }
  return outcome;
}

void ChannelCopy::copyLevels(int from, const OutputList& targets, const CopyChoice& choice) {
  Volume& volume = _volume;
  Phase& phase = _phase;
  Delay& delay = _delay;
  for (int to : targets) {
    // Comparing through the getters means both sides are in the unit the setter takes.
    if (choice.level && volume.output(to) != volume.output(from)) {
      volume.setOutput(to, volume.output(from));
    }
    if (choice.phase && phase.get(to) != phase.get(from)) {
      phase.set({to}, phase.get(from));
    }
    if (choice.delay && delay.get(to) != delay.get(from)) {
      delay.set({to}, delay.get(from));
    }
  }
}

CopyOutcome ChannelCopy::copy(int from, const OutputList& targets, const CopyChoice& choice) {
  CopyOutcome outcome = sortTargets(_store, _store.activeMode, from, targets, choice);
  // The equalizer takes all targets in one call, and is not called at all when every target was
  // dropped or blocked.
  if (choice.bands && !outcome.copied.empty()) {
    _equalizer.copyBands(from, outcome.copied);
  }
  if (choice.crossOver) {
    for (int to : outcome.copied) {
      copyCrossOverLive(_crossOver, from, to);
    }
  }
  copyLevels(from, outcome.copied, choice);
  return outcome;
}

}  // namespace orlivo
