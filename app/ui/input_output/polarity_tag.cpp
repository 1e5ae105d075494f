/*
 * Paints a polarity as a small button and turns a click into a request for the opposite one. The
 * flags shown change only through display(), so the caller has to answer a request by displaying
 * the new state.
 */
#include "app/ui/input_output/polarity_tag.h"

#include <QPainter>

#include "app/ui/input_output/card_painting.h"
#include "app/ui/theme.h"

namespace orlivo {

PolarityTag::PolarityTag(std::function<void(bool)> onToggled, BiText name, QWidget* parent)
    : QAbstractButton(parent), _onToggled(std::move(onToggled)), _name(std::move(name)) {
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (!_active) {
      return;
    }
    // Calls a local copy, so the callable outlives the call even if the callback deletes this tag.
    // A tag showing 0° reports true.
    if (std::function<void(bool)> onToggled = _onToggled) {
      onToggled(!_inverted);
    }
  });
}

QSize PolarityTag::sizeHint() const {
  return {theme::kPolarityTagWidth, theme::kPolarityTagHeight};
}

void PolarityTag::display(bool inverted, bool active) {
  if (inverted == _inverted && active == _active) {
    return;
  }
  _inverted = inverted;
  _active = active;
  // Only a tag that can be tapped is a stop of the keyboard.
  setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
  update();
}

QString PolarityTag::text() const { return _inverted ? tr2("180°", "反相") : tr2("0°", "正相"); }

QColor PolarityTag::textColor() const {
  // Inactive is tested before inverted, so an inactive inverted tag still reads "180°" but in the
  // disabled colour.
  if (!_active) {
    return theme::kDisabledText;
  }
  return _inverted ? theme::kInvertedText : theme::kText;
}

void PolarityTag::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  card::paintBackground(painter, QRectF(rect()), theme::kTagFill);
  _nameText.paint(painter, QRectF(rect()), text(), theme::kTagPx, textColor());
}

}  // namespace orlivo
