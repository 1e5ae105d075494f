#include "app/model/effect.h"

#include "app/model/pending_edits.h"
#include "app/platform/app_context.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/protocol/routing_messages.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"

namespace orlivo {

Effect::Effect() : FeatureModel(RefreshOrder::kEffect) {}

Effect& Effect::instance() { return AppContext::current().get<Effect>(); }

int Effect::activeModeIndex() const { return store().activeModeIndex; }

bool Effect::isSaved(int m) const { return (store().savedModes & (1 << m)) != 0; }

void Effect::set(int m) {
  // The processor keeps what it plays in the mode it leaves: the edits still waiting in their
  // timers must reach it first.
  PendingEdits::instance().flushAll();
  store().selectMode(m, /*save=*/true);
  Device::instance().refresh();
  BroadcastReceiver::instance().publish(topics::kDataUpdated);
  MessageCenter::instance().sendMessage(EffectMessage());
}

void Effect::saveTo(int m) {
  store().saveModeTo(m);
  store().savedModes |= 1 << m;
  notify();
}

void Effect::requestStore(int m) {
  // Edits still waiting in their coalescing timers go first: the processor stores what it plays,
  // and it must play what the pages show.
  PendingEdits::instance().flushAll();
  MessageCenter::instance().sendMessage(SaveMessage(m));
}

}  // namespace orlivo
