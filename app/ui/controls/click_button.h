#pragma once

#include <functional>

#include "app/ui/controls/outlined_button.h"

namespace orlivo {

// A one-shot action button (IMPORT, SAVE, WRITE, CONNECT, dialog OK/CANCEL). Without an action it
// is disabled: grey text on a faint fill, and presses do nothing.
class ClickButton : public OutlinedButton {
  Q_OBJECT

 public:
  ClickButton(BiText label, std::function<void()> action, QWidget* parent = nullptr);

  // A small square button showing a symbol ("+", "\u2212"), announced by `accessibleName`.
  static ClickButton* symbol(const QString& symbol, BiText accessibleName,
                             std::function<void()> action, QWidget* parent);

  // The minus (-1) or plus (+1) symbol button of a stepped control named `controlName`
  // ("front mix decrease").
  static ClickButton* stepper(const BiText& controlName, int direction,
                              std::function<void()> action, QWidget* parent);

  // Replaces the action; none disables the button.
  void setAction(std::function<void()> action);
  bool hasAction() const { return static_cast<bool>(_action); }

  QColor fillColor() const override;
  QColor textColor() const override;

 private:
  void trigger();

  std::function<void()> _action;
};

}  // namespace orlivo
