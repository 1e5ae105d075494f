/*
 * A slider from 0 to 100 with a draggable track, minus and plus buttons and a read-only number
 * below. User input does not move the display by itself: the track and the buttons pass the wanted
 * value to report(), which calls the owner's callback. The thumb and the number change only when
 * setValue() is called, so the owner must call it to show an accepted value.
 */
#include "app/ui/controls/rich_slider.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/ui/controls/click_button.h"
#include "app/ui/controls/numeric_rules.h"
#include "app/ui/controls/scale_painter.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {
constexpr double kMin = 0;
constexpr double kMax = 100;
constexpr double kPageStep = 10;
constexpr qreal kThumbRadius = 8;
}  // namespace

SliderTrack::SliderTrack(std::function<void(double)> onDragged, BiText name, QWidget* parent)
    : QWidget(parent), _onDragged(std::move(onDragged)), _name(std::move(name)) {
  setMinimumHeight(60);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Remembers whether clamping altered the value. Given 120, the track shows 100 with _shownAsGiven
// false, and moveTo() then still reports 100 although the thumb is already there.
void SliderTrack::setValue(double value) {
  _value = std::clamp(value, kMin, kMax);
  _shownAsGiven = _value == value;
  update();
}

// Inverse of xOf(): the inset at each end lies outside the scale, so an x within it gives 0 or
// 100. A widget no wider than both insets has no scale to divide by and gives the minimum.
double SliderTrack::positionAt(qreal x) const {
  const qreal span = width() - 2 * ScalePainter::kInset;
  if (span <= 0) {
    return kMin;
  }
  return std::clamp((x - ScalePainter::kInset) / span * kMax, kMin, kMax);
}

qreal SliderTrack::xOf(double position) const {
  return ScalePainter::kInset + (width() - 2 * ScalePainter::kInset) * position / kMax;
}

QString SliderTrack::accessibleValue() const { return NumericRules::formatFixed(_value, 0); }

std::optional<AccessibleNumber> SliderTrack::accessibleNumber() const {
  return AccessibleNumber{_value, kMin, kMax, 1.0};
}

void SliderTrack::setAccessibleNumber(double value) {
  moveTo(value);
  // Comes after moveTo() so that an owner who calls setValue() within the callback has already
  // updated the value.
  announceValueChange(this);
}

void SliderTrack::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  ScalePainter::paint(painter, QSizeF(size()));
  const qreal y = height() / 2.0;
  const qreal thumbX = xOf(_value);
  painter.setPen(QPen(theme::kTrack, 4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(xOf(kMin), y), QPointF(xOf(kMax), y));
  // Drawn over the full track, up to the thumb's centre; the thumb then covers the round end of
  // this line.
  painter.setPen(QPen(theme::kAccent, 4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(xOf(kMin), y), QPointF(thumbX, y));
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme::kAccent);
  painter.drawEllipse(QPointF(thumbX, y), kThumbRadius, kThumbRadius);
  if (hasFocus()) {
    painter.setPen(QPen(theme::kText, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(thumbX, y), kThumbRadius + 2, kThumbRadius + 2);
  }
}

void SliderTrack::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
      moveTo(_value + 1);
      break;
    case Qt::Key_Left:
    case Qt::Key_Down:
      moveTo(_value - 1);
      break;
    case Qt::Key_PageUp:
      moveTo(_value + kPageStep);
      break;
    case Qt::Key_PageDown:
      moveTo(_value - kPageStep);
      break;
    case Qt::Key_Home:
      moveTo(kMin);
      break;
    case Qt::Key_End:
      moveTo(kMax);
      break;
    default:
      QWidget::keyPressEvent(event);
      // Leaves before the announcement and accept(), so keys the slider does not use stay with the
      // base class.
      return;
  }
  announceValueChange(this);
  event->accept();
}

void SliderTrack::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (!hasFocus() || delta == 0) {
    event->ignore();  // an unfocused slider lets the page scroll
    return;
  }
  // One event is one step whatever the size of its delta; only the sign counts.
  moveTo(_value + (delta > 0 ? 1 : -1));
  announceValueChange(this);
  event->accept();
}

void SliderTrack::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void SliderTrack::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void SliderTrack::moveTo(double position) {
  const double next = std::clamp(std::round(position), kMin, kMax);
  if (next == _value && _shownAsGiven) {
    return;
  }
  // Calls a copy, so the callable lasts through the call even if the callback replaces or destroys
  // the member.
  if (std::function<void(double)> onDragged = _onDragged) {
    onDragged(next);
  }
}

void SliderTrack::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    drag(event->position().x());
  }
}

void SliderTrack::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    // During a drag x can lie outside the widget; positionAt() holds the result at the nearer end.
    drag(event->position().x());
  }
}

void SliderTrack::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Announced once at the end of a drag, not for each move along the way.
    announceValueChange(this);
  }
}

// Unlike moveTo(), reports on every call, even when the rounded position equals the shown value.
void SliderTrack::drag(qreal x) {
  if (std::function<void(double)> onDragged = _onDragged) {
    onDragged(std::round(positionAt(x)));
  }
}

RichSlider::RichSlider(double value, std::function<void(double)> onChanged, const BiText& name,
                       QWidget* parent)
    : QWidget(parent),
      _onChanged(std::move(onChanged)),
      _track(new SliderTrack([this](double v) { report(v); }, name, this)),
      _minus(ClickButton::stepper(
          name, -1, [this] { step(-1); }, this)),
      _plus(ClickButton::stepper(
          name, 1, [this] { step(1); }, this)),
      _valueBox(new QLineEdit(this)) {
  // The box only displays: it takes neither typing nor focus, so the keyboard stays with the
  // track.
  _valueBox->setReadOnly(true);
  _valueBox->setFocusPolicy(Qt::NoFocus);
  _valueBox->setAlignment(Qt::AlignCenter);
  _valueBox->setFixedWidth(48);
  _valueBox->setFont(theme::font(theme::kFieldPx));
  _valueBox->setStyleSheet(theme::fieldStyle());
  auto* row = new QHBoxLayout();
  row->setSpacing(6);
  row->addWidget(_minus);
  // The stretch factor gives the track all the spare width, while the buttons keep theirs.
  row->addWidget(_track, 1);
  row->addWidget(_plus);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addLayout(row);
  column->addWidget(_valueBox, 0, Qt::AlignHCenter);
  // Runs last because it needs both the track and the value box. It does not call the owner's
  // callback.
  setValue(value);
}

void RichSlider::setValue(double value) {
  _track->setValue(value);
  // Reads the value back from the track, so the text shows the clamped number: 120 appears as
  // "100".
  _valueBox->setText(NumericRules::formatFixed(_track->value(), 0));
}

void RichSlider::step(int direction) {
  const double next = value() + direction;
  // A step that would leave the range is dropped, not clamped: at 100 the plus button reports
  // nothing.
  if (next >= kMin && next <= kMax) {
    report(next);
  }
}

// Both the track and the buttons end here; an empty callback is skipped.
void RichSlider::report(double value) {
  if (std::function<void(double)> onChanged = _onChanged) {
    onChanged(value);
  }
}

}  // namespace orlivo
