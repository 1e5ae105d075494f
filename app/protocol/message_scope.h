#pragma once

#include "app/platform/clock.h"
#include "app/platform/log.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"

namespace orlivo {

class MessageCenter;

// What a message works on: an outgoing one reads its payload from the store when its frame is
// built, a received one writes what it carries into the store and announces it on the bus. The
// message center hands its scope to every message it builds or delivers, so messages, which
// have no owner, look nothing up.
struct MessageScope {
  DataCenter& store;
  DeviceState& deviceState;
  BroadcastReceiver& bus;
  // Where a received message sends its reply.
  MessageCenter& center;
  const Clock& clock;
  // The protocol's diagnostic lines.
  Logger log;
};

}  // namespace orlivo
