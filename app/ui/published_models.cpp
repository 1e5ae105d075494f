#include "app/ui/published_models.h"

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/ui/locale_setting.h"

namespace orlivo {

void publishModels(AppContext& context) {
  // Models not yet part of the application join this list at their place in the order.
  context.get<LocaleSetting>();
  context.get<Device>();
}

}  // namespace orlivo
