#include "app/model/effect.h"

#include "app/model/pending_edits.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/protocol/routing_messages.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"

namespace orlivo {

Effect::Effect(ModelServices& services) : FeatureModel(services, RefreshOrder::kEffect) {}

int Effect::activeModeIndex() const { return store().activeModeIndex; }

bool Effect::isSaved(int m) const { return (store().savedModes & (1 << m)) != 0; }

void Effect::set(int m) {
  // The processor keeps what it plays in the mode it leaves: the edits still waiting in their
  // timers must reach it first.
  services().pendingEdits.flushAll();
  store().selectMode(m, /*save=*/true);
  services().device.refresh();
  services().bus.publish(topics::kDataUpdated);
  messages().sendMessage(EffectMessage());
}

void Effect::saveTo(int m) {
  store().saveModeTo(m);
  store().savedModes |= 1 << m;
  notify();
}

void Effect::requestStore(int m) {
  // Edits still waiting in their coalescing timers go first: the processor stores what it plays,
  // and it must play what the pages show.
  services().pendingEdits.flushAll();
  messages().sendMessage(SaveMessage(m));
}

}  // namespace orlivo
