/*
 * Picks the context's own link if it has one, otherwise the one without a radio.
 */
#include "app/platform/device_link.h"

#include "app/platform/app_context.h"

namespace orlivo {

DeviceLink& DeviceLink::current() {
  AppContext& context = AppContext::current();
  if (context.has<DeviceLink>()) {
    return context.get<DeviceLink>();
  }
  return context.get<OfflineDeviceLink>();
}

}  // namespace orlivo
