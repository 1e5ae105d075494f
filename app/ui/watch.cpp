/*
 * Ties a callback's subscription to a QObject that its owner deletes, which ends the listening
 * too.
 */
#include "app/ui/watch.h"

namespace orlivo {

Watch::Watch(Observable& model, QObject* owner, std::function<void()> onChange)
    : QObject(owner), _listening(model.listen(std::move(onChange))) {}

Watch* watch(Observable& model, QObject* owner, std::function<void()> onChange) {
  return new Watch(model, owner, std::move(onChange));
}

}  // namespace orlivo
