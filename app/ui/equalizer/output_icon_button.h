#pragma once

#include <QAbstractButton>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"
#include "app/ui/equalizer/output_icons.h"

namespace orlivo {

// A symbol button of the channel strip (mute, solo). It shows one look for "on" and one for
// "off", as its caller sets them from the model, and reports presses and double clicks; it
// changes nothing itself.
class OutputIconButton : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  struct Look {
    output_icons::Symbol symbol;
    QColor colour;
  };
  static constexpr int kSide = 24;

  OutputIconButton(const Look& on, const Look& off, std::function<void()> onPress,
                   QWidget* parent = nullptr);

  // Shows the "on" or the "off" look.
  void setOn(bool on);
  bool isOn() const { return _on; }
  const Look& currentLook() const { return _on ? _onLook : _offLook; }
  // A double click reports here instead of a second press.
  void setDoubleClickAction(std::function<void()> action) { _onDoubleClick = std::move(action); }
  void setAccessibleName(BiText name) { _name = std::move(name); }

  QSize sizeHint() const override { return {kSide, kSide}; }
  QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
  QString accessibleText() const override { return _name.text(); }
  std::optional<bool> accessibleChecked() const override { return _on; }
  void accessiblePress() override { click(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Look _onLook;
  Look _offLook;
  bool _on = false;
  std::function<void()> _onPress;
  std::function<void()> _onDoubleClick;
  BiText _name;
};

}  // namespace orlivo
