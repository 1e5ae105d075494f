#include "app/ui/watch.h"

namespace orlivo {

Watch::Watch(Observable& model, QObject* owner, std::function<void()> onChange)
    : QObject(owner), _model(model), _id(model.addListener(std::move(onChange))) {}

Watch::~Watch() { _model.removeListener(_id); }

Watch* watch(Observable& model, QObject* owner, std::function<void()> onChange) {
  return new Watch(model, owner, std::move(onChange));
}

}  // namespace orlivo
