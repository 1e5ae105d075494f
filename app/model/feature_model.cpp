/*
 * Connects a feature model to the shared services, optionally joining the device refresh, and
 * formats values for diagnostic lines.
 */
#include "app/model/feature_model.h"

#include <sstream>

#include "app/store/data_center.h"

namespace orlivo {

// Delegates first, so the services and the log are set before the device learns of this model.
FeatureModel::FeatureModel(ModelServices& services, RefreshOrder order) : FeatureModel(services) {
  services.device.joinRefresh(*this, order);
}

FeatureModel::FeatureModel(ModelServices& services)
    : _services(services), _log(services.log, LogModule::kModel) {}

// An empty list gives "[]".
std::string FeatureModel::listText(std::span<const int> values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      text += ", ";
    }
    text += std::to_string(values[i]);
  }
  return text + "]";
}

// Default stream precision keeps six significant digits.
std::string FeatureModel::numberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace orlivo
