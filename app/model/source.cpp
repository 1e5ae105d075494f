/*
 * Reads and sets the selected input source, which lives in the store itself and not in the active
 * mode.
 */
#include "app/model/source.h"

#include "app/protocol/message_center.h"
#include "app/protocol/routing_messages.h"
#include "app/store/data_center.h"

namespace orlivo {

namespace {
constexpr int kSourceMask = 5;
}

Source::Source(ModelServices& services) : FeatureModel(services, RefreshOrder::kSource) {}

int Source::value() const { return store().source; }

// With a mask of 5 (binary 101), sources 0 and 2 are offered.
bool Source::enabled(int s) const { return (store().masks[kSourceMask] & (1 << s)) != 0; }

void Source::set(int s) {
  willEdit({.kind = EditKind::kSource}, EditPhase::kSingle);
  store().source = s;
  notify();
  messages().sendMessage(SourceMessage());
}

}  // namespace orlivo
