/*
 * Turns Qt's drag events into calls of three hooks. `_accepting` carries the answer given on
 * entering through the moves to the leave or drop that ends the drag.
 */
#include "app/ui/input_output/drop_target.h"

#include <QDragEnterEvent>
#include <utility>

#include "app/ui/input_output/route_mime.h"

namespace orlivo {

DropTarget::DropTarget(DropHooks hooks, QWidget* parent)
    : QWidget(parent), _hooks(std::move(hooks)) {
  setAcceptDrops(true);
}

void DropTarget::dragEnterEvent(QDragEnterEvent* event) {
  std::optional<int> index = RouteMime::read(event->mimeData());
  // Data without an index is refused before the enter hook is asked, and so is every drag when
  // that hook is empty.
  _accepting = index.has_value() && _hooks.enter && _hooks.enter(index);
  if (_accepting) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void DropTarget::dragMoveEvent(QDragMoveEvent* event) {
  // Entering decided; moving over the same target keeps that answer.
  if (_accepting) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void DropTarget::dragLeaveEvent(QDragLeaveEvent* event) {
  event->accept();
  if (std::exchange(_accepting, false) && _hooks.leave) {
    _hooks.leave();
  }
}

void DropTarget::dropEvent(QDropEvent* event) {
  std::optional<int> index = RouteMime::read(event->mimeData());
  // The flag is cleared even when the drop is refused, so nothing is left over for the next drag.
  if (!std::exchange(_accepting, false) || !index) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (_hooks.drop) {
    _hooks.drop(*index);
  }
}

}  // namespace orlivo
