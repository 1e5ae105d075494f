#include "app/ui/controls/wheel_proof_combo_box.h"

#include <QAbstractItemView>
#include <QWheelEvent>

namespace orlivo {

void WheelProofComboBox::wheelEvent(QWheelEvent* event) {
  if (view() != nullptr && view()->isVisible()) {
    QComboBox::wheelEvent(event);
    return;
  }
  event->ignore();  // Qt hands an ignored wheel event on to the parent
}

}  // namespace orlivo
