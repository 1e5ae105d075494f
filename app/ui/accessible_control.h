#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <optional>

namespace orlivo {

// A piece of a custom-painted control that assistive technology reaches as one of its children,
// such as a marker drawn on a chart: read-only, described by its role, name and place.
struct AccessiblePart {
  QAccessible::Role role = QAccessible::NoRole;
  QString name;
  QRect rect;  // in the control's coordinates
};

// Implemented by every custom-painted control so assistive technology sees it: its role, its name
// in the active language (the visible text, or what a numeric control edits) and its value.
// installAccessibility() registers the factory that turns such widgets into accessible objects.
class AccessibleControl {
 public:
  virtual ~AccessibleControl() = default;

  virtual QAccessible::Role accessibleRole() const = 0;
  virtual QString accessibleText() const = 0;
  virtual QString accessibleValue() const { return {}; }
  // Checked state for toggles; none for controls that are not toggles.
  virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }
  // The default action ("press"); controls without one ignore it.
  virtual void accessiblePress() {}
  // The painted pieces shown as children; a control with parts has no other accessible children.
  virtual int accessiblePartCount() const { return 0; }
  virtual AccessiblePart accessiblePart(int /*index*/) const { return {}; }
};

// A value field's number as assistive technology reads and sets it.
struct AccessibleNumber {
  double value = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
  double step = 0.0;
};

// Implemented by the text fields of value controls (line edits): their text is read, selected and
// edited through the text interfaces, their number through the value interface.
class AccessibleField : public AccessibleControl {
 public:
  // The number shown and its range; none while the text is not a number.
  virtual std::optional<AccessibleNumber> accessibleNumber() const = 0;
  // Sets the number as if typed and committed by the user.
  virtual void setAccessibleNumber(double value) = 0;
};

// Registers the accessibility factory for AccessibleControl widgets (once per process) and turns
// the platform's accessibility bridge on.
void installAccessibility();

}  // namespace orlivo
