#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "app/platform/observable.h"

namespace orlivo {

// Keeps a widget listening to a model for as long as the widget lives: the listener is removed
// when the widget (the Watch's parent) is destroyed, so a model never calls into a dead widget.
class Watch : public QObject {
 public:
  Watch(Observable& model, QObject* owner, std::function<void()> onChange);
  ~Watch() override;

 private:
  Observable& _model;
  ListenerId _id;
};

// Calls onChange whenever the model notifies, until `owner` is destroyed. Returns the binding
// (owned by `owner`; deleting it earlier stops the calls).
Watch* watch(Observable& model, QObject* owner, std::function<void()> onChange);

}  // namespace orlivo
