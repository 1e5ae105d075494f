/*
 * Implements a combo box whose items can be disabled one by one and whose texts follow the active
 * language. The owner sets the shown item and the enabled ones through showChoices(). A user's
 * pick goes through pick(), which reports it, ignores it or puts the shown item back. Items, model
 * rows and reported indices share one numbering, so the row order must not change.
 */
#include "app/ui/home/choice_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <algorithm>

#include "app/ui/theme.h"

namespace orlivo {

namespace {

// The style removes the native arrow because paintEvent() draws its own. %3, the text colour,
// serves both the field and the list.
QString boxStyle() {
  return QStringLiteral(
             "QComboBox { background: %1; border: none; border-radius: %2px; color: %3;"
             " padding: 0 10px; }"
             "QComboBox::drop-down { border: none; width: 18px; }"
             "QComboBox::down-arrow { image: none; width: 0; height: 0; }"
             "QComboBox QAbstractItemView { background: %4; border: 1px solid %5; color: %3;"
             " selection-background-color: %6; outline: none; }")
      .arg(theme::css(theme::kButtonFill))
      .arg(ChoiceBox::kRadius)
      .arg(theme::css(theme::kText), theme::css(theme::kStrip), theme::css(theme::kButtonBorder),
           theme::css(theme::kAccent));
}

}  // namespace

ChoiceBox::ChoiceBox(std::vector<BiText> items, BiText name, std::function<void(int)> onChosen,
                     QWidget* parent)
    : WheelProofComboBox(parent),
      _items(std::move(items)),
      _name(std::move(name)),
      _onChosen(std::move(onChosen)),
      _model(new QStandardItemModel(this)) {
  setFocusPolicy(Qt::NoFocus);
  setFixedHeight(kHeight);
  setFont(theme::font(theme::kFieldPx));
  // A list view draws the items with the model's colours (the platform style may not).
  setView(new QListView(this));
  view()->setFont(theme::font(theme::kFieldPx));
  setStyleSheet(boxStyle());
  // The rows start empty and get their texts in retext(), so first display and language change
  // share one path.
  for (std::size_t i = 0; i < _items.size(); ++i) {
    _model->appendRow(new QStandardItem());
  }
  setModel(_model);
  // Wide enough for the longest item in either language, so a language switch moves nothing.
  int widest = 0;
  QFontMetrics metrics(font());
  for (const BiText& item : _items) {
    widest =
        std::max({widest, metrics.horizontalAdvance(item.en), metrics.horizontalAdvance(item.zh)});
  }
  // A widest text of 60 pixels gives a box 108 pixels wide.
  setFixedWidth(widest + kTextMargins);
  retext();
  connect(this, &QComboBox::activated, this, &ChoiceBox::pick);
}

void ChoiceBox::showChoices(int current, const std::function<bool(int)>& enabled) {
  // Signals are blocked so that showing a model value does not reach listeners as a change.
  QSignalBlocker quiet(this);
  for (int i = 0; i < _model->rowCount(); ++i) {
    QStandardItem* item = _model->item(i);
    bool on = enabled(i);
    item->setEnabled(on);
    item->setForeground(on ? theme::kText : theme::kDisabledText);
  }
  // Remembered as the item to go back to after a refused pick.
  _shown = current;
  setCurrentIndex(current);
}

bool ChoiceBox::itemEnabled(int index) const {
  const QStandardItem* item = _model->item(index);
  return item != nullptr && item->isEnabled();
}

// Qt has already switched the box to `index` when this runs. With item 2 shown, picking an enabled
// item 4 reports 4, and picking a disabled one puts 2 back. _shown is not changed here but only in
// showChoices(), so the owner confirms a pick by calling that.
void ChoiceBox::pick(int index) {
  if (index == _shown) {
    return;  // the list also reports the item it was opened on, e.g. after a click on a grey one
  }
  if (!itemEnabled(index)) {
    QSignalBlocker quiet(this);
    setCurrentIndex(_shown);
    return;
  }
  // The local copy keeps the function alive if the handler destroys the box.
  if (std::function<void(int)> onChosen = _onChosen) {
    onChosen(index);
  }
}

void ChoiceBox::retext() {
  for (int i = 0; i < _model->rowCount(); ++i) {
    // Row i always stands for _items[i]: the constructor adds one row per item and none are added
    // later.
    _model->item(i)->setText(_items[i].text());
  }
  setAccessibleName(_name.text());
}

void ChoiceBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    retext();
  }
  QComboBox::changeEvent(event);
}

void ChoiceBox::paintEvent(QPaintEvent* event) {
  // The base class paints the field first, so the arrow lies on top of it.
  QComboBox::paintEvent(event);
  // The list's arrow: a small white triangle pointing down, centred in the field's right end.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // In a box 108 wide and 30 high the centre is (94, 15), and the triangle runs from (90, 13) to
  // (98, 13) down to (94, 18).
  const QPointF centre(width() - kArrowInset, height() / 2.0);
  QPainterPath arrow;
  arrow.moveTo(centre + QPointF(-4, -2));
  arrow.lineTo(centre + QPointF(4, -2));
  arrow.lineTo(centre + QPointF(0, 3));
  arrow.closeSubpath();
  painter.fillPath(arrow, isEnabled() ? theme::kText : theme::kDisabledText);
}

}  // namespace orlivo
