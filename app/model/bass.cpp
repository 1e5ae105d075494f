/*
 * Joins the refresh at the kBass position and adds nothing else.
 */
#include "app/model/bass.h"

namespace orlivo {

Bass::Bass(ModelServices& services) : FeatureModel(services, RefreshOrder::kBass) {}

}  // namespace orlivo
