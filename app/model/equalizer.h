#pragma once

#include <utility>
#include <vector>

#include "app/model/coalescing_timers.h"
#include "app/model/feature_model.h"
#include "app/model/pending_edits.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/scheduler.h"
#include "app/protocol/message_center.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"

namespace orlivo {

// The parametric equalizers of the outputs (16 outputs x 36 bands). Gain, frequency and Q edits
// reach the processor through coalescing timers keyed by (output, band); the message kind follows
// the processor's protocol version when the timer fires.
class Equalizer : public FeatureModel {
 public:
  // Joins the device refresh; reads and edits the working copy of the store; follows the
  // protocol version and linking of the device state; sends through the message center,
  // coalescing edits on the scheduler and registering the waiting ones as pending edits.
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Equalizer(ModelServices& services);

  // Gain of a band in dB (the store keeps 1/100 dB).
  double gainDb(int output, int band) const;
  // Centre frequency of a band in Hz.
  int frequencyHz(int output, int band) const;
  // Q of a band (the store keeps Q x 10).
  double qValue(int output, int band) const;
  // The same three for the output the equalizer page shows.
  double currentGainDb(int band) const;
  int currentFrequencyHz(int band) const;
  double currentQValue(int band) const;

  // False for the bands a 31-band processor lacks (1, 8, 15, 29, 30), else true.
  bool enabled(int band) const;

  // Sets the gain (dB, stored in 1/100 dB rounded half away from zero) of a band on each output,
  // switching the band on or off within the output's band limit. With send, the change goes out
  // 100 ms after the first edit of a burst.
  void setGain(const OutputList& outputs, int band, double gainDb, bool send = true);
  // Sets the centre frequency (Hz) of a band on each output.
  void setFrequency(const OutputList& outputs, int band, int frequencyHz, bool send = true);
  // Sets the Q of a band on each output (stored as Q x 10 rounded half away from zero); always
  // sent.
  void setQValue(const OutputList& outputs, int band, double q);

  // When linking is on, copies the shown output's equalizer onto its pair partner and sends at
  // once the whole-channel messages of the quantities that differed. Notifies nobody.
  void linkedSend();
  // Copies every band of output `from` onto each target, sends at once the whole-channel
  // messages of the quantities that differed on that target, then notifies.
  void copyBands(int from, const OutputList& targets);

  // One band's values as a suggested equalizer sets them.
  struct BandValues {
    int band = 0;
    int frequencyHz = 1000;
    double gainDb = 0.0;
    double q = 1.0;
  };
  // Writes `bands` on each output as one edit (one undo step): gains (stored in 1/100 dB, the
  // band switched on or off within the output's band limit), frequencies and Q values (stored as
  // Q x 10); then sends each output's whole-channel gains, frequencies and Q values at once and
  // notifies.
  void applyBands(const OutputList& outputs, const std::vector<BandValues>& bands);

  // Clears the gain and the in-use flag of all 36 bands of each output, sends each output's
  // whole-channel gains at once (a reset is one deliberate action, not a burst) and notifies.
  // Frequencies and Q values stay.
  void resetGains(const OutputList& outputs);

  // The output the equalizer page shows and edits, 0..15.
  int currentChannel() const { return _currentChannel; }
  void setCurrentChannel(int output) { _currentChannel = output; }
  // The page's LINKED toggle.
  bool linked() const { return _linked; }
  void setLinked(bool on) { _linked = on; }
  // True when edits go to both outputs of a pair: the LINKED toggle or the processor forces it.
  bool linkActive() const;
  // The outputs an edit applies to: the shown output, and its pair partner when linking is on.
  OutputList editedChannels() const;

 private:
  using BandKey = std::pair<int, int>;  // (output, band)
  enum class Quantity { kGain, kFrequency, kQValue };

  const EqualizerModel& bandOf(int output, int band) const;
  EqualizerModel& bandOf(int output, int band);
  void applyGain(int output, int band, int gainCentiDb);
  bool usesWholeChannelMessages() const;
  // Copies the bands of `from` onto `to` and sends `to` the whole-channel messages of what changed.
  void copyBandsAndSend(int from, int to);
  // Sends one quantity of a band: the band's own message, or the whole channel's on protocol 1.
  void sendQuantity(Quantity quantity, int output, int band);

  DataCenter& _store;
  const DeviceState& _deviceState;
  MessageCenter& _messages;
  Logger _log;
  int _currentChannel = 0;
  bool _linked = false;
  CoalescingTimers<BandKey> _gainTimers;
  CoalescingTimers<BandKey> _frequencyTimers;
  CoalescingTimers<BandKey> _qTimers;
};

}  // namespace orlivo
