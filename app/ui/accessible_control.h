#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace orlivo {

// A piece of a custom-painted control that assistive technology reaches as one of its children,
// such as a marker drawn on a chart: read-only, described by its role, name and place.
struct AccessiblePart {
  QAccessible::Role role = QAccessible::NoRole;
  QString name;
  QRect rect;  // in the control's coordinates
};

// A number as assistive technology reads and sets it.
struct AccessibleNumber {
  double value = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
  double step = 0.0;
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
  // What the control says about its state beyond its value (a chart: the band it is on).
  virtual QString accessibleDescription() const { return {}; }
  // The number shown and its range, for controls that hold one; none otherwise, or while the
  // shown text is not a number.
  virtual std::optional<AccessibleNumber> accessibleNumber() const { return std::nullopt; }
  // Sets the number as if the user had chosen it and let go.
  virtual void setAccessibleNumber(double /*value*/) {}
  // Checked state for toggles; none for controls that are not toggles.
  virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }
  // The default action ("press"); controls without one ignore it.
  virtual void accessiblePress() {}
  // The painted pieces shown as children; a control with parts has no other accessible children.
  virtual int accessiblePartCount() const { return 0; }
  virtual AccessiblePart accessiblePart(int /*index*/) const { return {}; }
};

// Implemented by the text fields of value controls (line edits): their text is read, selected and
// edited through the text interfaces, their number through the value interface.
class AccessibleField : public AccessibleControl {
 public:
  std::optional<AccessibleNumber> accessibleNumber() const override = 0;
  void setAccessibleNumber(double value) override = 0;
};

// Tells assistive technology that a control's value (or, for controls without a number, its
// description) changed. Called once per change the user commits (a key, the end of a drag), never
// for each step of a drag, so a screen reader speaks the result and not the way there.
void announceValueChange(QWidget* control);
void announceDescriptionChange(QWidget* control);
// Lets `witness` hear every announcement too (none to stop): the offscreen platform that the
// widget tests run on has no bridge that would pass them on.
void witnessAnnouncements(std::function<void(QWidget*, QAccessible::Event)> witness);

// Registers the accessibility factory for AccessibleControl widgets (once per process) and turns
// the platform's accessibility bridge on.
void installAccessibility();

}  // namespace orlivo
