#include "app/ui/published_models.h"

#include "app/ble/bluetooth.h"
#include "app/device/device.h"
#include "app/model/cross_over.h"
#include "app/model/equalizer.h"
#include "app/platform/app_context.h"
#include "app/ui/locale_setting.h"

namespace orlivo {

void publishModels(AppContext& context) {
  // Models not yet part of the application join this list at their place in the order.
  context.get<LocaleSetting>();
  context.get<Bluetooth>();
  context.get<Device>();
  context.get<CrossOver>();
  context.get<Equalizer>();
}

}  // namespace orlivo
