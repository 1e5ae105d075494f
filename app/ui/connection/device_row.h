#pragma once

#include <QWidget>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

// One row of the device list: the device's name ("--" when it has none) over its identifier, with
// a divider below, and on the right what the row is doing. A press reports the tap; whether it
// counts is the list's decision, which the row shows: a row that would not react is dimmed.
class DeviceRow : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  static constexpr int kHeight = 56;
  // Opacity of a row whose tap would be ignored.
  static constexpr double kDimmedOpacity = 0.4;

  enum class State {
    kReady,       // a tap connects
    kConnecting,  // this row's attempt is running: "Connecting…"
    kWaiting,     // another attempt holds the list: dimmed, counting down to the next tap
  };

  DeviceRow(QString name, QString deviceId, std::function<void()> onTap, QWidget* parent = nullptr);

  // A later advertisement may bring the name the first one lacked.
  void setName(QString name);
  // The title as shown: the name, or "--" when it is empty.
  QString shownName() const;
  const QString& deviceId() const { return _deviceId; }

  // A device the system lists because it is paired says so while the row is ready.
  void setPaired(bool paired);
  bool paired() const { return _paired; }
  // What the row shows beside the name; `secondsLeft` counts down while kWaiting.
  void setState(State state, int secondsLeft = 0);
  State state() const { return _state; }
  bool dimmed() const { return _state == State::kWaiting; }
  // The status text on the right in the active language; empty when ready, unless paired.
  QString statusText() const { return _status.text(); }

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override { return shownName(); }
  // The identifier, followed by the status when there is one.
  QString accessibleValue() const override;
  void accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString _name;
  QString _deviceId;
  std::function<void()> _onTap;
  State _state = State::kReady;
  bool _paired = false;
  BiText _status;
};

}  // namespace orlivo
