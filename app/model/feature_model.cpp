#include "app/model/feature_model.h"

#include <sstream>

#include "app/store/data_center.h"

namespace orlivo {

FeatureModel::FeatureModel(Device& device, RefreshOrder order, EditHooks& editHooks)
    : _editHooks(editHooks) {
  device.joinRefresh(*this, order);
}

FeatureModel::FeatureModel(RefreshOrder order)
    : FeatureModel(Device::instance(), order, EditHooks::instance()) {}

FeatureModel::FeatureModel() : _editHooks(EditHooks::instance()) {}

DataCenter& FeatureModel::store() { return DataCenter::instance(); }

ModeModel& FeatureModel::activeMode() { return DataCenter::instance().activeMode; }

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

std::string FeatureModel::numberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace orlivo
