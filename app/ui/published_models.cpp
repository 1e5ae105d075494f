/*
 * Fills the application's context with the objects that live as long as the process: a device link
 * if there is none yet, then the models, each asked for once with the returned reference dropped.
 */
#include "app/ui/published_models.h"

#include "app/ble/ble_device_link.h"
#include "app/device/bluetooth.h"
#include "app/device/device.h"
#include "app/model/bass.h"
#include "app/model/cross_over.h"
#include "app/model/delay.h"
#include "app/model/edit_history.h"
#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/frequency_mix.h"
#include "app/model/mix.h"
#include "app/model/mute.h"
#include "app/model/noise.h"
#include "app/model/phase.h"
#include "app/model/source.h"
#include "app/model/volume.h"
#include "app/platform/app_context.h"
#include "app/platform/device_link.h"
#include "app/ui/locale_setting.h"

namespace orlivo {

void publishModels(AppContext& context) {
  // Beneath the models: the link they reach the processor through.
  if (!context.has<DeviceLink>()) {
    // A link put in the context beforehand is kept, and no BleDeviceLink is made here.
    context.emplace<DeviceLink, BleDeviceLink>();
  }
  // The calls follow the order given in the header, so a model added here needs its place in that
  // list too.
  context.get<LocaleSetting>();
  context.get<Bluetooth>();
  context.get<Device>();
  context.get<Source>();
  context.get<Effect>();
  context.get<Volume>();
  context.get<Bass>();
  context.get<Mix>();
  context.get<Delay>();
  context.get<Phase>();
  context.get<Mute>();
  context.get<CrossOver>();
  context.get<Equalizer>();
  context.get<Noise>();
  context.get<FrequencyMix>();
  // Beside the models: the undo history their edits announce themselves to.
  context.get<EditHistory>();
}

}  // namespace orlivo
