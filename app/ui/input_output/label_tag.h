#pragma once

#include "app/ui/controls/text_label.h"

namespace orlivo {

// A caption of the routing views' label column ("OUTPUT", "INPUT") on a small translucent-white
// rounded tag.
class LabelTag : public TextLabel {
  Q_OBJECT

 public:
  LabelTag(BiText text, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orlivo
