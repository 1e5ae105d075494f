/*
 * Combines a painted name, a percent box and a remove cross into one card for a route. Edits and
 * removals leave through the two callbacks, and new values arrive through display(). There is no
 * layout: resizeEvent places the children, and paintEvent uses the same constants to keep the name
 * clear of them.
 */
#include "app/ui/input_output/route_card.h"

#include <QPainter>

#include "app/ui/controls/click_button.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/input_output/card_painting.h"
#include "app/ui/input_output/remove_cross.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

// From top to bottom, the name takes 3 to 21 px, and the box starts a card gap below that.
constexpr int kTopInset = 3;
constexpr int kNameHeight = 18;
constexpr int kFieldWidth = 30;
constexpr int kButtonWidth = 13;
constexpr int kBoxHeight = 22;

}  // namespace

RouteCard::RouteCard(std::function<void(int)> onPercentage, std::function<void()> onRemove,
                     QWidget* parent)
    : QWidget(parent),
      _box(new PercentDigitBox(0, true, std::move(onPercentage), {}, this)),
      _cross(new RemoveCross(std::move(onRemove), {}, this)) {
  // The width may shrink by up to 8 px in a narrow column, while the height is fixed.
  setMinimumSize(theme::kCardWidth - 8, theme::kCardHeight);
  setMaximumSize(theme::kCardWidth, theme::kCardHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  makeCompact();
  // Keeps the cross on top of the box, so it gets the press wherever the two overlap.
  _cross->raise();
}

QSize RouteCard::sizeHint() const { return {theme::kCardWidth, theme::kCardHeight}; }

void RouteCard::makeCompact() {
  _box->field()->setFixedSize(kFieldWidth, kBoxHeight);
  // A drop over the field belongs to the column around the card, not to the text.
  _box->field()->setAcceptDrops(false);
  // The search goes through all levels of children, so it finds the buttons however deeply the box
  // nests them.
  for (ClickButton* button : _box->findChildren<ClickButton*>()) {
    button->setFixedSize(kButtonWidth, kBoxHeight);
    button->setLabelFont(theme::font(theme::kFieldPx));
  }
  if (QLayout* row = _box->layout()) {
    row->setSpacing(1);
  }
  _box->adjustSize();
}

void RouteCard::display(const QString& name, int percentage, bool editable, bool outputDisabled,
                        const BiText& what) {
  // For a route described as "1L on 3R", the field is called "1L on 3R percent" and the cross
  // "Remove 1L on 3R".
  _box->field()->setAccessibleName({what.en + " percent", what.zh + "百分比"});
  _cross->setName({"Remove " + what.en, "移除" + what.zh});
  _box->showValue(percentage);
  _box->setBoxEnabled(editable);
  _cross->setEnabled(editable && !outputDisabled);
  // The percentage is left out of this test because the box shows it; only the name and the fill
  // are painted by the card.
  if (name != _name || outputDisabled != _outputDisabled) {
    _name = name;
    _outputDisabled = outputDisabled;
    update();
  }
}

void RouteCard::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  card::paintBackground(painter, QRectF(rect()),
                        _outputDisabled ? theme::kCardInactiveFill : theme::kCardFill);
  // The same margin is kept on both sides although the cross is only on the right, so the name
  // stays centred. If the cross were 14 px wide, a 70 px card would give the name 70 - 2 * 12 = 46
  // px.
  QRectF nameArea(theme::kRemoveCrossSize - 2, kTopInset,
                  width() - 2 * (theme::kRemoveCrossSize - 2), kNameHeight);
  _nameText.paint(painter, nameArea, _name, theme::kCardNamePx, theme::kText);
}

void RouteCard::resizeEvent(QResizeEvent* /*event*/) {
  // Both positions depend on the current width, so they are worked out again at each resize: the
  // cross sits flush right and the box is centred, for example at x = 5 for a 60 px box on a 70 px
  // card.
  _cross->move(width() - theme::kRemoveCrossSize, 0);
  QSize boxSize = _box->sizeHint();
  _box->setGeometry((width() - boxSize.width()) / 2, kTopInset + kNameHeight + theme::kCardGap,
                    boxSize.width(), boxSize.height());
}

}  // namespace orlivo
