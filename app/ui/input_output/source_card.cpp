/*
 * Draws one routable card and turns input on it into hook calls. display brings in name, active
 * state and polarity; the active state then gates the press, the drag and the menu alike. A left
 * press is remembered until the pointer has moved far enough to call startDrag, while keys, a
 * context click and the accessible press meet in openMenu. The card changes no routing itself but
 * leaves that to the hooks it was given.
 */
#include "app/ui/input_output/source_card.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/ui/controls/editable_label.h"
#include "app/ui/input_output/card_painting.h"
#include "app/ui/input_output/polarity_tag.h"
#include "app/ui/input_output/remove_cross.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

constexpr int kTopInset = 3;
constexpr int kNameHeight = 20;

}  // namespace

// The tag takes its callback from _hooks, since the parameter has been moved from; this works
// because _hooks is declared before _tag. Without livePolarity it gets no callback.
SourceCard::SourceCard(int index, Parts parts, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      _index(index),
      _parts(parts),
      _hooks(std::move(hooks)),
      _tag(new PolarityTag(parts.livePolarity ? _hooks.onPolarity : nullptr, {}, this)) {
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::NoFocus);
  _tag->move((theme::kCardWidth - theme::kPolarityTagWidth) / 2,
             kTopInset + kNameHeight + theme::kCardGap);
  if (_parts.editableName) {
    _label = new EditableLabel(*_parts.scheduler, {}, false, theme::kInputNamePx, _hooks.onRenamed,
                               nullptr, this);
    _label->setGeometry(theme::kRemoveCrossSize / 2, kTopInset,
                        theme::kCardWidth - theme::kRemoveCrossSize, kNameHeight);
  }
  if (_parts.removable) {
    _cross = new RemoveCross(_hooks.onRemove, {}, this);
    _cross->move(theme::kCardWidth - theme::kRemoveCrossSize, 0);
    _cross->raise();
  }
}

QSize SourceCard::sizeHint() const { return {theme::kCardWidth, theme::kCardHeight}; }

void SourceCard::display(const QString& name, bool active, bool inverted) {
  // A redraw during editing must not replace the text being typed.
  if (_label != nullptr && !_label->isEditing()) {
    _label->setText(name);
  }
  // Done before the early return, which compares only name and active state: a change of polarity
  // alone would otherwise be missed.
  _tag->display(_parts.livePolarity && inverted, active);
  if (name == _name && active == _active) {
    return;
  }
  _name = name;
  _active = active;
  // Only an active card can be dragged, so only an active card offers its routing menu.
  setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(active ? Qt::OpenHandCursor : Qt::ArrowCursor);
  update();
}

void SourceCard::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  card::paintBackground(painter, QRectF(rect()),
                        _active ? theme::kCardFill : theme::kCardInactiveFill);
  if (_label == nullptr) {
    QRectF nameArea(2, kTopInset, width() - 4, kNameHeight);
    // Moves both sides in to the cross's width, so the name clears the cross and stays centred:
    // left goes from 2 to kRemoveCrossSize, right from width() - 2 to width() - kRemoveCrossSize.
    if (_cross != nullptr) {
      nameArea.adjust(theme::kRemoveCrossSize - 2, 0, 2 - theme::kRemoveCrossSize, 0);
    }
    _nameText.paint(painter, nameArea, _name, theme::kCardNamePx, theme::kText);
  }
  if (_focusRing && hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::kAccent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), theme::kCardRadius,
                            theme::kCardRadius);
  }
}

void SourceCard::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && _active) {
    _pressedAt = event->position().toPoint();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void SourceCard::mouseMoveEvent(QMouseEvent* event) {
  if (!_pressedAt || !_active || !(event->buttons() & Qt::LeftButton)) {
    return;
  }
  const QPoint moved = event->position().toPoint() - *_pressedAt;
  // Both axes add up: at a start distance of 10, a move of 4 and 5 waits and one of 6 and 4 starts
  // the drag.
  if (moved.manhattanLength() < QApplication::startDragDistance()) {
    return;
  }
  const QPoint grasp = *_pressedAt;
  // Forgotten before the drag runs, so later moves need a new press to start another.
  _pressedAt.reset();
  // Events are handled while the drag runs, so this card may be destroyed before the call returns;
  // the local copy keeps the callable alive even if _hooks goes with it.
  if (std::function<void(SourceCard*, QPoint)> startDrag = _hooks.startDrag) {
    startDrag(this, grasp);
  }
}

void SourceCard::mouseReleaseEvent(QMouseEvent* event) {
  _pressedAt.reset();
  QWidget::mouseReleaseEvent(event);
}

void SourceCard::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Menu:
      openMenu();
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void SourceCard::contextMenuEvent(QContextMenuEvent* event) {
  // Accepted even on an inactive card, so the event does not go on to the parent.
  event->accept();
  openMenu();
}

void SourceCard::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason) {
    _focusRing = false;
  } else if (reason != Qt::PopupFocusReason) {
    // Back from its own menu, the card keeps the ring it had.
    _focusRing = true;
  }
  update();
  QWidget::focusInEvent(event);
}

void SourceCard::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

void SourceCard::accessiblePress() { openMenu(); }

void SourceCard::openMenu() {
  if (!_active) {
    return;
  }
  if (std::function<void(SourceCard*)> open = _hooks.openRouteMenu) {
    open(this);
  }
}

}  // namespace orlivo
