#include "app/model/volume.h"

#include "app/model/decimal_rounding.h"
#include "app/platform/app_context.h"
#include "app/protocol/message_center.h"
#include "app/protocol/output_messages.h"

namespace orlivo {

Volume::Volume()
    : FeatureModel(RefreshOrder::kVolume),
      _timers(Scheduler::current(), PendingEdits::instance()),
      _masterTimer(Scheduler::current(), PendingEdits::instance()) {}

Volume& Volume::instance() { return AppContext::current().get<Volume>(); }

double Volume::output(int output) const { return activeMode().outputVolumes[output] / 100.0; }

void Volume::setOutput(int output, double levelDb) {
  willEdit({.kind = EditKind::kOutputLevel, .output = output}, EditPhase::kContinuous);
  activeMode().outputVolumes[output] = truncateTowardZero(levelDb * 100.0);
  notify();
  _timers.schedule(output,
                   [output] { MessageCenter::instance().sendMessage(VolumeMessage(output)); });
}

double Volume::master() const { return activeMode().masterVolume; }

void Volume::setMaster(double levelDb) {
  willEdit({.kind = EditKind::kMasterLevel}, EditPhase::kContinuous);
  activeMode().masterVolume = truncateTowardZero(levelDb);
  notify();
  _masterTimer.schedule([] { MessageCenter::instance().sendMessage(MasterVolumeMessage()); });
}

}  // namespace orlivo
