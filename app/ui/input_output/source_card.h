#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"
#include "app/ui/input_output/card_painting.h"

namespace orlivo {

class Scheduler;

class EditableLabel;
class PolarityTag;
class RemoveCross;

// A 70 x 50 card standing for something that can be routed: an input of a route group, a mix
// slot, or (in the mix view's bottom row) a high-level input that can feed a slot. It shows a name
// over a polarity tag; translucent white when active, faint black when not. An active card can be
// dragged (the view runs the drag) and, for users without a mouse drag, offers its routing choices
// in a menu: Enter, Space or the menu key with the focus on it, a right click, or the accessible
// press action.
class SourceCard : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  struct Parts {
    // The name is an EditableLabel whose committed edits go to onRenamed (high-level view).
    bool editableName = false;
    // The tag shows the polarity and taps report the opposite one; otherwise a fixed "0°" tag.
    bool livePolarity = true;
    // A remove cross in the top right corner (mix slots), enabled whatever the card's state.
    bool removable = false;
    // Times the editable name's double tap; needed with editableName.
    Scheduler* scheduler = nullptr;
  };
  struct Hooks {
    std::function<void(SourceCard*, QPoint grasp)> startDrag;
    std::function<void(SourceCard*)> openRouteMenu;
    std::function<void(const QString&)> onRenamed;
    std::function<void(bool inverted)> onPolarity;
    std::function<void()> onRemove;
  };

  SourceCard(int index, Parts parts, Hooks hooks, QWidget* parent = nullptr);

  int index() const { return _index; }
  // A rebuild from the models.
  void display(const QString& name, bool active, bool inverted);
  // What assistive technology announces for the card ("Input 1L", "Mix slot 2: 3R").
  void setAccessibleName(BiText name) { _accessibleName = std::move(name); }

  QString name() const { return _name; }
  bool active() const { return _active; }
  PolarityTag* tag() const { return _tag; }
  RemoveCross* cross() const { return _cross; }
  EditableLabel* nameLabel() const { return _label; }

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override { return _accessibleName.text(); }
  void accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void openMenu();

  int _index;
  Parts _parts;
  Hooks _hooks;
  BiText _accessibleName;
  QString _name;
  card::FittedText _nameText;
  bool _active = false;
  // The focus ring shows only for focus that came from the keyboard.
  bool _focusRing = false;
  std::optional<QPoint> _pressedAt;
  EditableLabel* _label = nullptr;
  PolarityTag* _tag;
  RemoveCross* _cross = nullptr;
};

}  // namespace orlivo
