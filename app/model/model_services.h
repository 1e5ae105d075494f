#pragma once

#include "app/device/device.h"
#include "app/model/pending_edits.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/scheduler.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/edit_hooks.h"

namespace orlivo {

// The collaborators every feature model works with: the device whose refresh it joins, the
// store it edits, the device state it follows, the message center it sends through, the
// scheduler its coalescing timers run on, the register of waiting edits, the topic bus, the
// hooks its edits announce themselves to and the log. The context makes one; every model is
// handed it, so a model's dependencies are named in one place.
struct ModelServices {
  using Collaborators =
      orlivo::Collaborators<Device, DataCenter, DeviceState, MessageCenter, Scheduler, PendingEdits,
                            BroadcastReceiver, EditHooks, Log>;
  ModelServices(Device& device, DataCenter& store, DeviceState& deviceState,
                MessageCenter& messages, Scheduler& scheduler, PendingEdits& pendingEdits,
                BroadcastReceiver& bus, EditHooks& editHooks, Log& log)
      : device(device),
        store(store),
        deviceState(deviceState),
        messages(messages),
        scheduler(scheduler),
        pendingEdits(pendingEdits),
        bus(bus),
        editHooks(editHooks),
        log(log) {}

  Device& device;
  DataCenter& store;
  DeviceState& deviceState;
  MessageCenter& messages;
  Scheduler& scheduler;
  PendingEdits& pendingEdits;
  BroadcastReceiver& bus;
  EditHooks& editHooks;
  Log& log;
};

}  // namespace orlivo
