#pragma once

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/ui/bilingual.h"
#include "app/ui/input_output/drop_column.h"

class QDrag;

#include "app/platform/scheduler.h"

namespace orlivo {

class ArrowCheckButton;
class Device;
class Mix;
class OutputCard;
class OutputSelection;
class RouteCard;
class SourceCard;

// What every routing view is made of: a row of output columns (output card, arrow, drop column)
// beside a label column, a divider, and the rows of cards below that the subclass adds. The view
// keeps only its drag state; everything it shows is read from Mix and Device at each redraw.
// Widgets are made once; a notification updates them in place, and only the view on screen
// redraws (a hidden one catches up when it is shown).
class RouteView : public QWidget {
  Q_OBJECT

 public:
  // Runs a prepared drag to its end (QDrag::exec in the application).
  using DragRunner = std::function<void(QDrag*)>;

  struct Shape {
    int group;        // route group of Mix (0..3)
    int inputCount;   // inputs of the group (mix slots for group 3)
    int outputCount;  // output columns: 16, or 14 in the mix view
    bool editableOutputNames;
  };

  int group() const { return _shape.group; }
  int outputCount() const { return _shape.outputCount; }
  int inputCount() const { return _shape.inputCount; }
  bool dragging() const { return _dragging; }
  bool hovering() const { return _hovering; }

  OutputCard* outputCard(int output) const { return _outputCards.at(output); }
  ArrowCheckButton* arrow(int output) const { return _arrows.at(output); }
  DropColumn* dropColumn(int output) const { return _columns.at(output); }
  // The route cards shown in an output's column, in input order.
  std::vector<RouteCard*> routeCards(int output) const;
  // The shown route card of `input` on `output`, or null.
  RouteCard* routeCard(int output, int input) const;

  // Replaces how drags run (tests drive the drag events themselves).
  void setDragRunner(DragRunner runner) { _runDrag = std::move(runner); }
  // The routing menu of a card that is open, if any.
  QMenu* openMenu() const { return _menu; }

 protected:
  RouteView(Shape shape, Mix& mix, Device& device, Scheduler& scheduler, OutputSelection& selection,
            QWidget* parent);

  // Makes the widgets; subclasses call it at the end of their constructor. `labelMiddle` goes
  // between the label column's two tags (may be null).
  void build(QWidget* labelMiddle);
  // Adds the rows under the divider.
  virtual void addSourceRows(QVBoxLayout* layout) = 0;
  // Redraws the cards of the rows under the divider.
  virtual void refreshSources() = 0;
  // The name route cards show for `input`.
  virtual QString routeName(int input) const = 0;
  // Whether a column takes a drag now (beyond the output being enabled).
  virtual bool columnTakesDrag(int index) const = 0;
  // The same model call for a drop on a column and a choice in a card's routing menu.
  virtual void routeTo(int input, int output) = 0;
  // What assistive technology calls an input ("1L", "mix slot 2").
  virtual BiText inputTitle(int input) const = 0;

  // The card hooks every draggable card of the view uses: drag and routing menu.
  enum class DragKind { kCard, kInput };
  void runDrag(SourceCard* card, QPoint grasp, DragKind kind);
  // Drag state changes redraw what depends on them (frames, and the mix view's empty slots).
  virtual void dragStateChanged() {}
  bool draggingKind(DragKind kind) const;
  // A routing menu under `card` listing `choices` (title, enabled); choosing one calls `chosen`.
  void popUpMenu(SourceCard* card, const BiText& title,
                 const std::vector<std::pair<QString, bool>>& choices,
                 const std::function<void(int)>& chosen);
  // Opens the menu routing a card's input to one of the view's outputs.
  void openOutputMenu(SourceCard* card);

  // The black line between rows.
  static QWidget* makeDivider(QWidget* parent);
  void setHovering(bool hovering);
  bool routingEditable() const;
  Mix& mix() const { return _mix; }
  Device& device() const { return _device; }
  Scheduler& scheduler() const { return _scheduler; }

 private:
  QWidget* makeLabelColumn(QWidget* labelMiddle);
  QWidget* makeOutputColumn(int output);
  RouteCard* makeRouteCard(int output, int input, QWidget* parent);
  void refresh();
  void refreshOutputs();
  void refreshRoutes();
  void refreshFrames();

  Shape _shape;
  Mix& _mix;
  Device& _device;
  Scheduler& _scheduler;
  OutputSelection& _selection;
  bool _dragging = false;
  bool _draggingInput = false;
  bool _hovering = false;
  DragRunner _runDrag;
  // Cleared by Qt when the menu closes (it deletes itself) or its card goes.
  QPointer<QMenu> _menu;
  std::vector<OutputCard*> _outputCards;
  std::vector<ArrowCheckButton*> _arrows;
  std::vector<DropColumn*> _columns;
};

}  // namespace orlivo
