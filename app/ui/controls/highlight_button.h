#pragma once

#include "app/ui/controls/click_button.h"

namespace orlivo {

// A click button whose text stays white even without an action (the factory-reset button): only
// the fill tells that it is disabled.
class HighlightButton : public ClickButton {
  Q_OBJECT

 public:
  HighlightButton(BiText label, std::function<void()> action, QWidget* parent = nullptr);

  QColor textColor() const override;
};

}  // namespace orlivo
