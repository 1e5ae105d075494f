#pragma once

#include <QObject>
#include <functional>

#include "app/platform/observable.h"
#include "app/platform/subscription.h"

namespace orlivo {

// Keeps a widget listening to a model for as long as the widget lives: the listener is removed
// when the widget (the Watch's parent) is destroyed, so a model never calls into a dead widget.
// Either may go first: a model that goes before its widget takes the listener with it.
class Watch : public QObject {
 public:
  Watch(Observable& model, QObject* owner, std::function<void()> onChange);

 private:
  Subscription _listening;
};

// Calls onChange whenever the model notifies, until `owner` is destroyed. Returns the binding
// (owned by `owner`; deleting it earlier stops the calls).
Watch* watch(Observable& model, QObject* owner, std::function<void()> onChange);

}  // namespace orlivo
