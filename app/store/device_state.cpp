/*
 * Looks up the DeviceState held by the current AppContext.
 */
#include "app/store/device_state.h"

#include "app/platform/app_context.h"

namespace orlivo {

DeviceState& DeviceState::instance() { return AppContext::current().get<DeviceState>(); }

}  // namespace orlivo
