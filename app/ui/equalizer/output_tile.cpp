/*
 * Draws an output's name as a flat button and turns clicks, a context menu and a shortcut into two
 * callbacks. A click calls the press callback and does not change the highlight, which follows
 * setEdited(). The copy callback is optional: while it is empty, neither the menu nor the shortcut
 * responds.
 */
#include "app/ui/equalizer/output_tile.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "app/ui/bilingual.h"
#include "app/ui/theme.h"

namespace orlivo {

OutputTile::OutputTile(std::function<void()> onPress, QWidget* parent)
    : QAbstractButton(parent), _onPress(std::move(onPress)) {
  setFont(theme::font(theme::kSmallPx));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (_onPress) {
      _onPress();
    }
  });
}

void OutputTile::setName(const QString& name) {
  if (name != text()) {
    setText(name);
  }
}

void OutputTile::setEdited(bool edited) {
  // An unchanged state returns early, so repeated refreshes cost no repaint.
  if (edited == _edited) {
    return;
  }
  _edited = edited;
  update();
}

void OutputTile::setOnCopyRequested(std::function<void()> onCopy) { _onCopy = std::move(onCopy); }

// One menu is kept and reused, and its texts are set again on each call. The copy action must stay
// the first one, because the new label goes to actions().first().
QMenu* OutputTile::contextMenu() {
  if (_menu == nullptr) {
    _menu = new QMenu(this);
    _menu->setObjectName("OutputTileMenu");
    theme::styleMenu(_menu);
    QAction* copy = _menu->addAction(QString());
    copy->setObjectName("CopySettingsAction");
    connect(copy, &QAction::triggered, this, [this] {
      // Calls a local copy, so the function stays alive even if the handler replaces _onCopy or
      // deletes the tile.
      if (std::function<void()> onCopy = _onCopy) {
        onCopy();
      }
    });
  }
  // The language may have changed since the last time.
  _menu->actions().first()->setText(tr2("Copy settings to…", "复制设置到…"));
  _menu->setAccessibleName(tr2("Output " + text(), "输出 " + text()));
  return _menu;
}

void OutputTile::contextMenuEvent(QContextMenuEvent* event) {
  if (!_onCopy) {
    // An ignored event goes on to the parent widget, which can then offer a menu of its own.
    event->ignore();
    return;
  }
  contextMenu()->popup(event->globalPos());
}

void OutputTile::keyPressEvent(QKeyEvent* event) {
  // The modifiers must match exactly: with Alt held as well, the key goes to the base class like
  // any other.
  if (_onCopy && event->key() == Qt::Key_C &&
      event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
    _onCopy();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

QColor OutputTile::fillColor() const { return _edited ? theme::kAccent : theme::kTileDim; }

QSize OutputTile::sizeHint() const { return {48, kHeight}; }

QString OutputTile::accessibleText() const {
  return tr2("Edit output " + text(), "编辑输出 " + text());
}

void OutputTile::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(hasFocus() ? QPen(theme::kText, 1) : Qt::NoPen);
  painter.setBrush(fillColor());
  // The half-pixel inset centres the one-pixel focus outline on whole pixels and keeps it inside
  // the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kFieldRadius,
                          theme::kFieldRadius);
  painter.setPen(theme::kText);
  painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace orlivo
