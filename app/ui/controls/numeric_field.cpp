#include "app/ui/controls/numeric_field.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

#include "app/ui/overlay_host.h"
#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

// Applies the owner's input filter to every edit: a refused edit leaves the previous text, an
// accepted one may come back shortened (characters dropped, a prefix kept).
class NumericField::Filter : public QValidator {
 public:
  Filter(NumericField* field) : QValidator(field), _field(field) {}

  State validate(QString& input, int& pos) const override {
    if (!_field->_handlers.filter) {
      return Acceptable;
    }
    std::optional<QString> kept = _field->_handlers.filter(input);
    if (!kept) {
      return Invalid;
    }
    if (*kept != input) {
      // Characters before the caret that were dropped move it left.
      int removedBeforeCaret =
          input.left(pos).size() -
          _field->_handlers.filter(input.left(pos)).value_or(input.left(pos)).size();
      input = *kept;
      pos = std::clamp(pos - removedBeforeCaret, 0, static_cast<int>(input.size()));
    }
    return Acceptable;
  }

 private:
  NumericField* _field;
};

namespace {

// Fusion, so the field looks the same on every platform, as it did under its style sheet: without
// one, a frameless field in a native style may still paint the platform's own edit background.
// An idle field keeps its whole text selected, and Qt shows a caret beside selected text when the
// style says so, focus or not: here it says so only for the field with the focus.
class FieldStyle : public QProxyStyle {
 public:
  FieldStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_BlinkCursorWhenTextSelected && widget != nullptr && !widget->hasFocus()) {
      return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

QStyle* fieldStyle() {
  static QPointer<QStyle> style;
  if (style.isNull()) {
    style = new FieldStyle();
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

NumericField::NumericField(BiText accessibleName, Handlers handlers, QWidget* parent)
    : QLineEdit(parent), _name(std::move(accessibleName)), _handlers(std::move(handlers)) {
  setValidator(new Filter(this));
  setAlignment(Qt::AlignCenter);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setFont(theme::font(theme::kFieldPx));
  // The field paints its own rounded box (see paintEvent) instead of taking the look from a style
  // sheet: a page shows dozens of fields, and style sheet borders are costly to paint. The text
  // keeps the place the sheet's one-pixel border gave it: the outline is in the contents margins.
  setStyle(fieldStyle());
  setFrame(false);
  setContentsMargins(1, 1, 1, 1);
  applyColours();
}

QSize NumericField::withoutStyleFrame(QSize size) const {
  // The style adds room for a frame the field does not have; the outline is in the margins.
  QStyleOptionFrame option;
  initStyleOption(&option);
  return size - style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(0, 0), this);
}

QSize NumericField::sizeHint() const { return withoutStyleFrame(QLineEdit::sizeHint()); }

QSize NumericField::minimumSizeHint() const {
  return withoutStyleFrame(QLineEdit::minimumSizeHint());
}

void NumericField::applyColours() {
  // Everything stays selected while the field is idle, so the selection shows only with the focus.
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::transparent);
  colours.setColor(QPalette::Text, theme::kText);
  colours.setColor(QPalette::Disabled, QPalette::Text, theme::kFieldDisabledText);
  colours.setColor(QPalette::HighlightedText, theme::kText);
  colours.setColor(QPalette::Highlight, hasFocus() ? theme::kAccent : QColor(Qt::transparent));
  setPalette(colours);
}

void NumericField::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    // The outline's outer edge follows the widget's edge with the field's corner radius.
    paintRoundedBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                    {isEnabled() ? theme::kFieldFill : theme::kFieldDisabledFill,
                     theme::kButtonBorder, 1.0, theme::kFieldRadius - 0.5});
  }
  QLineEdit::paintEvent(event);
}

void NumericField::rebuildText(const QString& text) {
  if (!hasFocus() && text == this->text()) {
    return;  // every refresh rebuilds every field; one without the focus already shows it all
  }
  setText(text);
  end(false);
  selectAll();
}

void NumericField::moveFocus(bool next) {
  // Left and Right go from field to field along the keyboard's order, past the buttons and ticks
  // that Tab also stops at; within an open dialog they stay in it.
  const QWidget* dialog = nullptr;
  if (OverlayHost* overlay = OverlayHost::of(this)) {
    QWidget* top = overlay->topDialog();
    dialog = top != nullptr && top->isAncestorOf(this) ? top : nullptr;
  }
  QWidget* candidate = this;
  do {
    candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    auto* field = qobject_cast<QLineEdit*>(candidate);
    if (field != nullptr && field->isVisible() && field->isEnabled() &&
        (field->focusPolicy() & Qt::TabFocus) != 0 &&
        (dialog == nullptr || dialog->isAncestorOf(field))) {
      field->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  } while (candidate != this);
}

int NumericField::stepsOf(int key) {
  switch (key) {
    case Qt::Key_Up:
      return 1;
    case Qt::Key_Down:
      return -1;
    case Qt::Key_PageUp:
      return kPageSteps;
    default:
      return -kPageSteps;
  }
}

void NumericField::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (_handlers.step) {
        _handlers.step(stepsOf(event->key()));
      }
      event->accept();
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
      moveFocus(event->key() == Qt::Key_Right);
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (_handlers.enter) {
        _handlers.enter();
      }
      event->accept();
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

void NumericField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  applyColours();
  selectAll();
  // A click would place the caret after this; the release selects everything again.
  _selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void NumericField::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (_selectOnRelease) {
    _selectOnRelease = false;
    selectAll();
  }
}

void NumericField::wheelEvent(QWheelEvent* event) {
  if (_handlers.wheel) {
    _handlers.wheel(event);
  } else {
    event->ignore();
  }
}

void NumericField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  applyColours();
  // A context menu or a popup taking the keyboard for a moment is not leaving the field.
  if (event->reason() != Qt::PopupFocusReason && _handlers.focusLost) {
    _handlers.focusLost();
  }
}

QString NumericField::accessibleValue() const {
  if (_unit.isEmpty() || text().isEmpty()) {
    return text();
  }
  return text() + ' ' + _unit;
}

bool NumericField::event(QEvent* event) {
  // The tooltip is made when asked for, so it always shows the value the field holds now.
  if (event->type() == QEvent::ToolTip) {
    const QString value = accessibleValue();
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       value.isEmpty() ? _name.text() : _name.text() + ": " + value, this);
    return true;
  }
  return QLineEdit::event(event);
}

}  // namespace orlivo
