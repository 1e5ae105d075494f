#pragma once

#include <QWidget>
#include <functional>

#include "app/ui/accessible_control.h"

namespace orlivo {

// One row of the device list: the device's name ("--" when it has none) over its identifier, with
// a divider below. A press reports the tap; whether it counts is the list's decision.
class DeviceRow : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  static constexpr int kHeight = 56;

  DeviceRow(QString name, QString deviceId, std::function<void()> onTap, QWidget* parent = nullptr);

  // A later advertisement may bring the name the first one lacked.
  void setName(QString name);
  // The title as shown: the name, or "--" when it is empty.
  QString shownName() const;
  const QString& deviceId() const { return _deviceId; }

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override { return shownName(); }
  QString accessibleValue() const override { return _deviceId; }
  void accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString _name;
  QString _deviceId;
  std::function<void()> _onTap;
};

}  // namespace orlivo
