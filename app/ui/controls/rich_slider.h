#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

class ClickButton;

// The track of a RichSlider: the tick scale, a line filled in the accent colour up to the value
// and a round thumb. Pressing or dragging reports round(position) on every movement. With the
// focus it also takes the keyboard (arrows step by 1, Page Up/Down by 10, Home/End go to the
// ends) and the wheel (one step per notch); without it the wheel goes to the page.
class SliderTrack : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  SliderTrack(std::function<void(double)> onDragged, BiText name, QWidget* parent = nullptr);

  // Shows `value` brought into 0..100. A value that needed it (a level stored as "not set") is
  // reported again by a move to where it is shown.
  void setValue(double value);
  double value() const { return _value; }
  // The position 0..100 under x (the track runs between the first and the last tick).
  double positionAt(qreal x) const;
  // The x of a position 0..100.
  qreal xOf(double position) const;

  QSize sizeHint() const override { return {300, 60}; }
  QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
  QString accessibleText() const override { return _name.text(); }
  QString accessibleValue() const override;
  std::optional<AccessibleNumber> accessibleNumber() const override;
  void setAccessibleNumber(double value) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // The end of a press or a drag: the one moment a screen reader hears the new value.
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void drag(qreal x);
  // Reports `position` brought into 0..100 when it differs from the value shown.
  void moveTo(double position);

  double _value = 0;
  bool _shownAsGiven = true;
  std::function<void(double)> _onDragged;
  BiText _name;
};

// The front/rear mix slider: minus button, slider over a tick scale, plus button, and the value as
// a whole number in a small box under them. Value 0..100, step 1; reports through its callback
// only (it shows what it is given).
class RichSlider : public QWidget {
  Q_OBJECT

 public:
  RichSlider(double value, std::function<void(double)> onChanged, const BiText& name,
             QWidget* parent = nullptr);

  void setValue(double value);
  double value() const { return _track->value(); }
  SliderTrack* track() const { return _track; }
  ClickButton* minusButton() const { return _minus; }
  ClickButton* plusButton() const { return _plus; }
  QString valueText() const { return _valueBox->text(); }

 private:
  void report(double value);
  // Minus (-1) and plus (+1): report only when the result stays within 0..100.
  void step(int direction);

  std::function<void(double)> _onChanged;
  SliderTrack* _track;
  ClickButton* _minus;
  ClickButton* _plus;
  QLineEdit* _valueBox;
};

}  // namespace orlivo
