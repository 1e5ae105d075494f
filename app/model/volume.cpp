/*
 * Reads and edits levels in the active mode. Each setter announces the edit before writing, so the
 * old value is still in the store at that moment, then stores, notifies and schedules the message.
 */
#include "app/model/volume.h"

#include "app/model/decimal_rounding.h"
#include "app/protocol/message_center.h"
#include "app/protocol/output_messages.h"

namespace orlivo {

Volume::Volume(ModelServices& services)
    : FeatureModel(services, RefreshOrder::kVolume),
      _timers(services.scheduler, services.pendingEdits),
      _masterTimer(services.scheduler, services.pendingEdits) {}

double Volume::output(int output) const { return activeMode().outputVolumes[output] / 100.0; }

void Volume::setOutput(int output, double levelDb) {
  willEdit({.kind = EditKind::kOutputLevel, .output = output}, EditPhase::kContinuous);
  // -12.345 dB is stored as -1234 and reads back as -12.34.
  activeMode().outputVolumes[output] = truncateTowardZero(levelDb * 100.0);
  notify();
  // Only the output number is captured, so the message is made when the timer fires.
  _timers.schedule(output, [this, output] { messages().sendMessage(VolumeMessage(output)); });
}

double Volume::master() const { return activeMode().masterVolume; }

void Volume::setMaster(double levelDb) {
  willEdit({.kind = EditKind::kMasterLevel}, EditPhase::kContinuous);
  activeMode().masterVolume = truncateTowardZero(levelDb);
  notify();
  _masterTimer.schedule([this] { messages().sendMessage(MasterVolumeMessage()); });
}

}  // namespace orlivo
