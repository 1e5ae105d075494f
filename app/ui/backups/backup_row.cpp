/*
 * Draws one backup as a focusable line and reports when it is chosen. A left click, Enter, Space
 * and an accessibility press all end in accessiblePress, which runs the callback given at
 * construction; the arrow keys hand the focus to a sibling row instead. The hover and focus
 * handlers request a repaint, and paintEvent reads the state they stand for.
 */
#include "app/ui/backups/backup_row.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

#include "app/ui/home/mode_names.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {
constexpr int kPaddingX = 10;
constexpr int kMinimumWidth = 240;
}  // namespace

BackupRow::BackupRow(BackupEntry entry, std::function<void()> onChoose, QWidget* parent)
    : QWidget(parent), _entry(std::move(entry)), _onChoose(std::move(onChoose)) {
  setFixedHeight(kHeight);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

BiText BackupRow::actionText(const BackupReason& reason) {
  switch (reason.action) {
    case BackupAction::kFactoryReset:
      return {"Before factory reset", "恢复出厂设置前"};
    case BackupAction::kWrite: {
      BiText mode = modeName(reason.mode);
      return {"Before WRITE to " + mode.en, "写入" + mode.zh + "前"};
    }
    // Import shares the return after the switch, so a value outside the enumeration still gets a
    // text.
    case BackupAction::kImport:
      break;
  }
  return {"Before IMPORT", "导入前"};
}

QString BackupRow::timeText(const LocalDateTime& time) {
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
                           time.hour, time.minute, time.second);
}

QSize BackupRow::sizeHint() const { return {kMinimumWidth, kHeight}; }

QString BackupRow::accessibleText() const {
  return shownAction() + QStringLiteral(", ") + shownTime();
}

void BackupRow::accessiblePress() {
  if (_onChoose) {
    _onChoose();
  }
}

void BackupRow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the outline sharp under antialiasing; the extra 1 at the bottom
  // leaves room for the separator, which is drawn last.
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
  if (hasFocus()) {
    painter.setPen(QPen(theme::kAccent, 1.5));
    painter.setBrush(theme::kButtonFaintFill);
    painter.drawRoundedRect(box, theme::kFieldRadius, theme::kFieldRadius);
  } else if (_hovered) {
    painter.fillRect(box, theme::kButtonFaintFill);
  }
  QRect inner = rect().adjusted(kPaddingX, 0, -kPaddingX, -1);
  painter.setFont(theme::font(theme::kSmallPx));
  painter.setPen(theme::kSecondaryText);
  // The time is drawn first because its measured rectangle decides how much room the action gets.
  // If the time starts at x = 270, the action must end at 260, and a longer text is cut with an
  // ellipsis.
  QRect used;
  painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, shownTime(), &used);
  inner.setRight(used.left() - kPaddingX);
  painter.setFont(theme::font(theme::kLabelPx));
  painter.setPen(theme::kText);
  painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(shownAction(), Qt::ElideRight, inner.width()));
  painter.setPen(QPen(theme::kFaintBorder, 1));
  painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

// Accepted so the release comes back to this row.
void BackupRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void BackupRow::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the row that took the press even when the pointer has left it, so
  // dragging off the row before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    accessiblePress();
  }
  event->accept();
}

void BackupRow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Key events arrive accepted, so returning here keeps a handled key from also reaching the
    // parents, where an arrow could scroll the list a second time.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      accessiblePress();
      return;
    case Qt::Key_Up:
      focusNeighbour(-1);
      return;
    case Qt::Key_Down:
      focusNeighbour(+1);
      return;
    default:
      // The base class ignores keys it has no use for, which lets Esc travel up to the dialog.
      QWidget::keyPressEvent(event);
  }
}

void BackupRow::focusNeighbour(int step) {
  // The rows are the list's children in the order they are shown.
  const QList<BackupRow*> rows =
      parentWidget()->findChildren<BackupRow*>(Qt::FindDirectChildrenOnly);
  // With three rows, going up from row 0 gives -1 and going down from row 2 gives 3; both fail the
  // range test, so the focus stays where it is instead of wrapping round.
  qsizetype next = rows.indexOf(this) + step;
  if (next >= 0 && next < rows.size()) {
    rows[next]->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  }
}

void BackupRow::enterEvent(QEnterEvent* event) {
  _hovered = true;
  update();
  QWidget::enterEvent(event);
}

void BackupRow::leaveEvent(QEvent* event) {
  _hovered = false;
  update();
  QWidget::leaveEvent(event);
}

void BackupRow::focusInEvent(QFocusEvent* event) {
  // The row sits inside the list widget and the scroll area's viewport, so the area is found by
  // climbing the parents; the nearest one is used. Without this, the arrow keys or Tab could move
  // the focus to a row outside the visible part.
  for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(above)) {
      area->ensureWidgetVisible(this, 0, 0);
      break;
    }
  }
  update();
  QWidget::focusInEvent(event);
}

void BackupRow::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

}  // namespace orlivo
