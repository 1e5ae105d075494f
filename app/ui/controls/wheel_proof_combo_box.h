#pragma once

#include <QComboBox>

class QWheelEvent;

namespace orlivo {

// A drop-down whose choice goes to the processor at once (a mode, an input source, a filter
// slope). The wheel changes it only while its list is open: a turn over the closed box changes
// nothing and goes on to the widget beneath, so a wheel on its way down a page scrolls the page
// instead of switching what the amplifier plays.
class WheelProofComboBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace orlivo
