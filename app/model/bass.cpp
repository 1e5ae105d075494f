#include "app/model/bass.h"

#include "app/platform/app_context.h"

namespace orlivo {

Bass::Bass() : FeatureModel(RefreshOrder::kBass) {}

Bass& Bass::instance() { return AppContext::current().get<Bass>(); }

}  // namespace orlivo
