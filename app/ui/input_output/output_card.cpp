/*
 * Shows an output's name and its selection state, and reports taps through a callback. A tap does
 * not change the card itself: the highlight follows when display() is called with the new
 * selection. The name is drawn either by an editable label laid over the card or by paintEvent.
 */
#include "app/ui/input_output/output_card.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/bilingual.h"
#include "app/ui/controls/editable_label.h"
#include "app/ui/input_output/card_painting.h"
#include "app/ui/theme.h"

namespace orlivo {

OutputCard::OutputCard(Scheduler& scheduler, int output, bool editableName,
                       std::function<void()> onSelected,
                       std::function<void(const QString&)> onRenamed, QWidget* parent)
    : QWidget(parent), _output(output), _onSelected(std::move(onSelected)) {
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::NoFocus);
  if (editableName) {
    // The label covers the whole card, so taps that land on it select the output through this
    // callback.
    _label = new EditableLabel(
        scheduler, {}, false, theme::kOutputNamePx, std::move(onRenamed),
        [this](bool /*selected*/) { select(); }, this);
    _label->setGeometry(rect());
  }
}

QSize OutputCard::sizeHint() const { return {theme::kOutputCardWidth, theme::kOutputCardHeight}; }

void OutputCard::display(const QString& name, bool selected) {
  if (_label != nullptr) {
    // A refresh during editing must not overwrite what the user is typing; the highlight is still
    // updated.
    if (!_label->isEditing()) {
      _label->setText(name);
    }
    _label->setSelected(selected);
  }
  if (name != _name || selected != _selected) {
    _name = name;
    _selected = selected;
    update();
  }
}

QString OutputCard::accessibleText() const { return tr2("Output ", "输出") + _name; }

void OutputCard::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  card::paintBackground(painter, QRectF(rect()), _selected ? theme::kAccent : theme::kCardFill);
  if (_label == nullptr) {
    _nameText.paint(painter, QRectF(rect()).adjusted(2, 0, -2, 0), _name, theme::kCardNamePx,
                    theme::kText);
  }
}

void OutputCard::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing the button outside the card cancels the tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    select();
  }
}

void OutputCard::select() {
  // The local copy keeps the callable alive during the call, even if the callback leads to this
  // card being deleted. An empty callback is skipped.
  if (std::function<void()> onSelected = _onSelected) {
    onSelected();
  }
}

}  // namespace orlivo
