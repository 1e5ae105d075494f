#pragma once

#include <QAbstractButton>
#include <functional>

#include "app/platform/scheduler.h"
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
    // Filled under the symbol when the ink alone would not stand out from the page.
    QColor chip = Qt::transparent;
  };
  static constexpr int kSide = 24;

  OutputIconButton(const Look& on, const Look& off, std::function<void()> onPress,
                   QWidget* parent = nullptr);
  ~OutputIconButton() override;

  // Shows the "on" or the "off" look.
  void setOn(bool on);
  bool isOn() const { return _on; }
  const Look& currentLook() const { return _on ? _onLook : _offLook; }
  // A double click reports here, and only here: a click of the mouse then waits on `scheduler`
  // for the platform's double-click interval before it presses, and a double click within it
  // cancels that press. Keys and assistive technology press at once.
  void setDoubleClickAction(std::function<void()> action, Scheduler& scheduler);
  void setAccessibleName(BiText name) { _name = std::move(name); }

  QSize sizeHint() const override { return {kSide, kSide}; }
  QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
  QString accessibleText() const override { return _name.text(); }
  std::optional<bool> accessibleChecked() const override { return _on; }
  void accessiblePress() override { click(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void press();
  void cancelWaitingPress();

  Look _onLook;
  Look _offLook;
  bool _on = false;
  std::function<void()> _onPress;
  std::function<void()> _onDoubleClick;
  Scheduler* _scheduler = nullptr;
  // The press of a mouse click waiting for the double-click interval, or 0.
  TimerId _waitingPress = 0;
  bool _releasingMouse = false;
  BiText _name;
};

}  // namespace orlivo
