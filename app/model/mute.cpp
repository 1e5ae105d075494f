/*
 * Keeps mutes and solo flags in the store itself, outside the active mode, and sends mute changes
 * through writeMute. The processor is told of mutes alone: a solo reaches it as a set of mute
 * messages, and the solo flag stays in the store.
 */
#include "app/model/mute.h"

#include "app/protocol/message_center.h"
#include "app/protocol/output_messages.h"
#include "app/store/data_center.h"

namespace orlivo {

Mute::Mute(ModelServices& services) : FeatureModel(services, RefreshOrder::kMute) {}

bool Mute::get(int output) const { return store().mutes[output] == 1; }

void Mute::writeMute(int output, int muted) {
  store().mutes[output] = muted;
  messages().sendMessage(MuteMessage(output));
}

void Mute::set(int output, bool muted) {
  willEdit({.kind = EditKind::kMute, .output = output}, EditPhase::kSingle);
  writeMute(output, muted ? 1 : 0);
  notify();
}

bool Mute::getSolo(int output) const { return store().solos[output]; }

void Mute::setSolo(int output, bool solo) {
  willEdit({.kind = EditKind::kSolo, .output = output}, EditPhase::kSingle);
  DataCenter& data = store();
  if (solo) {
    for (int i = 0; i < kOutputCount; ++i) {
      data.solos[i] = false;
      // Outputs already muted are not sent again. When solo moves from output 1 to 2, output 1 is
      // muted, 2 is un-muted and the rest stay as they are.
      if (i != output && data.mutes[i] == 0) {
        writeMute(i, 1);
      }
    }
    // Sent even when the output already plays, so the processor agrees with the page.
    writeMute(output, 0);
  }
  data.solos[output] = solo;
  notify();
}

void Mute::allPlay() {
  willEdit({.kind = EditKind::kAllPlay}, EditPhase::kSingle);
  DataCenter& data = store();
  for (int i = 0; i < kOutputCount; ++i) {
    data.solos[i] = false;
    if (data.mutes[i] == 1) {
      writeMute(i, 0);
    }
  }
  notify();
}

}  // namespace orlivo
