#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace orlivo {

class NumericBox;
class Scheduler;

// Every shared control on one page, each wired like a page wires it: a control reports a wish,
// the gallery stores the value and rebuilds the control from it. Used for screenshots, for
// checking the accessibility tree and as a living example for page authors.
class ControlsGallery : public QWidget {
  Q_OBJECT

 public:
  // `scheduler` times the name field's double tap.
  explicit ControlsGallery(Scheduler& scheduler, QWidget* parent = nullptr);

  // Every numeric box on the gallery.
  const std::vector<NumericBox*>& valueBoxes() const { return _boxes; }

 private:
  QWidget* buttonsRow();
  QWidget* tuningRow();
  QWidget* bandRow();
  QWidget* sliderRow();
  template <class Box>
  Box* keep(Box* box);
  // A change callback that rebuilds the box kept next with the reported value.
  std::function<void(double)> echoNext();

  Scheduler& _scheduler;
  std::vector<NumericBox*> _boxes;
};

}  // namespace orlivo
