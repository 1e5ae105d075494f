/*
 * Shows a name as painted text and lays a QLineEdit over it while the name is edited. _editing
 * decides which of the two is live: painting, text() and the size hint follow it. A tap waits in
 * the scheduler, so that a double tap can cancel it and toggle editing instead. The user's wishes
 * leave through the two callbacks, while _text and _selected change when the owner calls setText
 * or setSelected, so the owner has to hand an accepted name back.
 */
#include "app/ui/controls/editable_label.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QValidator>
#include <algorithm>

#include "app/ui/controls/click_away_commit.h"
#include "app/ui/theme.h"

namespace orlivo {

// Refuses an edit whose UTF-8 encoding is longer than the limit.
class EditableLabel::Utf8Limit : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    // The limit counts bytes, not characters: five two-byte letters make 10 and pass, a sixth
    // makes 12 and is refused.
    return input.toUtf8().size() > kMaxUtf8Bytes ? Invalid : Acceptable;
  }
};

EditableLabel::EditableLabel(Scheduler& scheduler, QString text, bool selected, int fontSize,
                             std::function<void(const QString&)> onTextChanged,
                             std::function<void(bool)> onSelected, QWidget* parent)
    : QWidget(parent),
      _text(std::move(text)),
      _selected(selected),
      _onTextChanged(std::move(onTextChanged)),
      _onSelected(std::move(onSelected)),
      _field(new QLineEdit(this)),
      _scheduler(scheduler) {
  setFont(theme::font(fontSize));
  setFocusPolicy(Qt::NoFocus);
  _field->setValidator(new Utf8Limit(_field));
  _field->setAlignment(Qt::AlignCenter);
  _field->setFont(font());
  _field->setFrame(false);
  _field->setStyleSheet(theme::editorStyle());
  ClickAwayCommit::enable(_field, this);
  _field->setText(_text);
  _field->hide();
  _field->installEventFilter(this);
  // Enter only drops the focus; the FocusOut that follows ends the edit in eventFilter, so both
  // ways out share one report.
  connect(_field, &QLineEdit::returnPressed, this, [this] { _field->clearFocus(); });
  // While editing, the size hint is measured from the field's text, so each keystroke may change
  // it.
  connect(_field, &QLineEdit::textEdited, this, [this] { updateGeometry(); });
}

// The waiting call captures this, so it must not outlive the label.
EditableLabel::~EditableLabel() { cancelPendingTap(); }

void EditableLabel::setText(const QString& text) {
  // An equal text also leaves an edit in progress as typed, while a different one replaces it
  // below.
  if (text == _text) {
    return;  // pages set every name again on each refresh; a layout pass for nothing is not free
  }
  _text = text;
  updateGeometry();
  if (_editing) {
    _field->setText(text);
    _field->selectAll();
  }
  update();
}

void EditableLabel::setSelected(bool selected) {
  _selected = selected;
  update();
}

QSize EditableLabel::sizeHint() const {
  constexpr int kLeastWidth = 96;
  constexpr int kLeastHeight = 32;
  constexpr int kPaddingX = 6;
  QFontMetrics metrics(font());
  const QString shown = text();
  // A text 90 pixels wide asks for 102, while one of up to 84 stays at the least width of 96.
  return {std::max(kLeastWidth, metrics.horizontalAdvance(shown) + 2 * kPaddingX),
          std::max(kLeastHeight, metrics.height() + 4)};
}

void EditableLabel::paintEvent(QPaintEvent* /*event*/) {
  if (_editing) {
    return;  // the field covers the label
  }
  QPainter painter(this);
  if (_selected) {
    painter.setPen(QPen(theme::kAccent, 1));
    painter.setBrush(theme::kAccent);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
  painter.setPen(theme::kText);
  _prepared.paint(painter, rect(), Qt::AlignCenter, _text, font());
}

void EditableLabel::resizeEvent(QResizeEvent* /*event*/) { _field->setGeometry(rect()); }

void EditableLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The release that ends a double tap finds _editing already set, so it starts no new tap.
  if (event->button() != Qt::LeftButton || _editing || !_onSelected) {
    return;
  }
  // A tap counts once no second tap has followed within the double-click interval.
  cancelPendingTap();
  _pendingTap = _scheduler.after(QApplication::styleHints()->mouseDoubleClickInterval(), [this] {
    _pendingTap = 0;
    // The copy stays alive while it runs, even if the callback destroys the label.
    if (std::function<void(bool)> onSelected = _onSelected) {
      onSelected(!_selected);
    }
  });
}

void EditableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    cancelPendingTap();
    toggleEditing();
  }
}

bool EditableLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _field) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      toggleEditing();
      return true;
    }
    if (event->type() == QEvent::FocusOut && _editing) {
      auto* focus = static_cast<QFocusEvent*>(event);
      // A popup such as the field's context menu borrows the focus, so the edit goes on.
      if (focus->reason() != Qt::PopupFocusReason) {
        stopEditing(true);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void EditableLabel::toggleEditing() {
  if (_editing) {
    stopEditing(false);
  } else {
    startEditing();
  }
}

void EditableLabel::startEditing() {
  _editing = true;
  _field->setText(_text);
  _field->setGeometry(rect());
  _field->show();
  _field->setFocus(Qt::MouseFocusReason);
  _field->selectAll();
  update();
}

void EditableLabel::stopEditing(bool report) {
  _editing = false;
  QString typed = _field->text();
  _field->hide();  // may move the focus; _editing is already false
  if (!report) {
    _field->setText(_text);
  }
  update();
  // Reported last, with the label read-only again, so a setText from the callback is a plain
  // rebuild. Until that call the label still paints the old name.
  if (report) {
    if (std::function<void(const QString&)> onTextChanged = _onTextChanged) {
      onTextChanged(typed);
    }
  }
}

void EditableLabel::cancelPendingTap() {
  if (_pendingTap != 0) {
    _scheduler.cancel(_pendingTap);
    _pendingTap = 0;
  }
}

}  // namespace orlivo
