#pragma once

#include <vector>

namespace orlivo {

// What a user edit changes, for telling one edit's place from another's and for naming an undo
// step ("band 12 gain, output 3"). Indexes are 0-based; -1 where the kind has none.
enum class EditKind {
  kBandGain,
  kBandFrequency,
  kBandQ,
  kBand,  // more than one quantity of one band (a marker dragged both ways)
  kEqualizerReset,
  kHighPassFrequency,
  kHighPassSlope,
  kLowPassFrequency,
  kLowPassSlope,
  kOutputLevel,
  kMasterLevel,
  kMute,
  kSolo,
  kAllPlay,
  kDelay,
  kPolarity,
  kRoute,
  kInputPolarity,
  kMixSlot,
  kMixSlotRemoved,
  kFrequencyMixSwitch,
  kFrontMix,
  kRearMix,
  kNoiseGateSwitch,
  kNoiseGateStandby,
  kNoiseGateThreshold,
  kNoiseGateTime,
  kSource,
  kInputName,
  kOutputName,
  kBluetoothSlave,
  kSuggestedEqualizer,  // a suggested equalizer applied to the bands it sets
  kJournalRestore,      // the live tuning brought back from the journal
};

// How an edit stands within the user's gesture; it decides where one undo step ends.
enum class EditPhase {
  kMove,        // one move of a gesture that reports its end (a dragged chart marker)
  kRelease,     // the end of such a gesture, or a value set in one go (typed, a wheel notch)
  kContinuous,  // a value that changes many times in a row with no end reported (a slider)
  kSingle,      // an edit complete in itself (a switch, a drop, a rename, a reset)
};

struct EditLabel {
  EditKind kind = EditKind::kBand;
  int output = -1;  // output channel (the first one when an edit goes to a linked pair)
  int band = -1;    // equalizer band
  int group = -1;   // route group
  int index = -1;   // routing input or mix slot, noise gate, or renamed channel

  // True when both edits change the same thing; the quantities of one band count as one, so a
  // marker dragged in gain and frequency stays one place.
  bool samePlace(const EditLabel& other) const;
  bool operator==(const EditLabel&) const = default;
};

// Told about every user edit just before it changes the store, and about the store being
// replaced under the models. The undo history is one; the watch that tells when the tuning
// changed is another.
class EditRecorder {
 public:
  virtual ~EditRecorder() = default;
  virtual void willEdit(const EditLabel& label, EditPhase phase) = 0;
  // A mode switch, a parameter dump, a preset import or a factory reset replaced the values.
  virtual void storeReplaced() = 0;
};

// Where the feature models and the device model announce their edits. Without a recorder the
// announcements go nowhere, so the models work the same with or without an undo history.
class EditHooks {
 public:
  // Runs on every move of a drag: a loop over the few recorders, nothing more.
  void willEdit(const EditLabel& label, EditPhase phase) {
    for (EditRecorder* recorder : _recorders) {
      recorder->willEdit(label, phase);
    }
  }
  void storeReplaced() {
    for (EditRecorder* recorder : _recorders) {
      recorder->storeReplaced();
    }
  }

  // Recorders hear the announcements in the order they attached; each detaches before it ends.
  // Neither happens while an announcement is being delivered.
  void attach(EditRecorder& recorder) { _recorders.push_back(&recorder); }
  void detach(const EditRecorder& recorder) { std::erase(_recorders, &recorder); }

 private:
  std::vector<EditRecorder*> _recorders;
};

}  // namespace orlivo
