#pragma once

#include <QWidget>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/input_output/card_painting.h"

namespace orlivo {

class Scheduler;

class EditableLabel;

// The 60 x 25 card naming an output at the top of its column: accent fill when it is the
// selected output, translucent white otherwise. Tapping it selects the output. In the high-level
// view the name is an editable label (a double click edits it); elsewhere it is plain text made
// smaller until it fits.
class OutputCard : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  // `scheduler` times the editable name's double tap.
  OutputCard(Scheduler& scheduler, int output, bool editableName, std::function<void()> onSelected,
             std::function<void(const QString&)> onRenamed, QWidget* parent = nullptr);

  int output() const { return _output; }
  // A rebuild from the device's names and the selection.
  void display(const QString& name, bool selected);

  QString name() const { return _name; }
  bool selected() const { return _selected; }
  EditableLabel* nameLabel() const { return _label; }

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override;
  std::optional<bool> accessibleChecked() const override { return _selected; }
  void accessiblePress() override { select(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void select();

  int _output;
  std::function<void()> _onSelected;
  QString _name;
  card::FittedText _nameText;
  bool _selected = false;
  EditableLabel* _label = nullptr;
};

}  // namespace orlivo
