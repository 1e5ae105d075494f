#pragma once

#include "app/platform/observable.h"

namespace orlivo {

// The output last tapped on an output card in any routing view. It only highlights that output's
// card in all four views and changes nothing in the models. Output 0 is highlighted at first.
class OutputSelection : public Observable {
 public:
  int selected() const { return _selected; }
  // Selects `output` and notifies.
  void select(int output) {
    _selected = output;
    notify();
  }

 private:
  int _selected = 0;
};

}  // namespace orlivo
