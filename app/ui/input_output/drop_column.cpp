/*
 * Lays out the route cards of one output and keeps them, once made, for later use. showRouted
 * drives it: it makes missing cards through `_makeCard`, switches their visibility and, if
 * anything changed, has the size and the scroll bar worked out again. Whether a card counts as
 * shown is read from the widget itself, so shownCards, cardsHeight and sizeHint all follow from
 * that one state. Taking drops is the base class's part; this class adds the frame around the
 * column.
 */
#include "app/ui/input_output/drop_column.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/ui/input_output/route_card.h"
#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

// A slim scroll bar over the column's right edge, shown only when the cards do not fit.
const char* const kScrollStyle =
    "QScrollBar:vertical { width: 4px; background: transparent; margin: 0; }"
    " QScrollBar::handle:vertical { background: rgba(255, 255, 255, 110); border-radius: 2px;"
    " min-height: 16px; }"
    " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";

}  // namespace

DropColumn::DropColumn(int output, int inputCount, DropHooks hooks, CardMaker makeCard,
                       QWidget* parent)
    : DropTarget(std::move(hooks), parent),
      _output(output),
      _makeCard(std::move(makeCard)),
      _cards(static_cast<std::size_t>(inputCount), nullptr),
      _scroll(new QScrollArea(this)),
      _content(new QWidget()),
      _list(new QVBoxLayout(_content)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  _list->setContentsMargins(0, 0, 0, 0);
  _list->setSpacing(theme::kCardGap);
  _list->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  // The scroll area takes ownership of the content widget, which was made without a parent. Its
  // layout already exists at this point, as setWidget needs.
  _scroll->setWidget(_content);
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setFocusPolicy(Qt::NoFocus);
  // Transparent through attributes, and only the scroll bar styled by a sheet: a sheet on the
  // area would restyle every card inside it, and the page repaints sixteen columns of them.
  _scroll->viewport()->setAutoFillBackground(false);
  _content->setAutoFillBackground(false);
  _scroll->verticalScrollBar()->setStyleSheet(kScrollStyle);
  auto* layout = new QVBoxLayout(this);
  const int m = theme::kDropColumnMargin;
  layout->setContentsMargins(m, m, m, m);
  layout->addWidget(_scroll);
}

void DropColumn::setFrame(Frame frame) {
  if (frame != _frame) {
    _frame = frame;
    update();
  }
}

RouteCard* DropColumn::card(int input) {
  RouteCard*& slot = _cards.at(input);
  if (slot == nullptr) {
    slot = _makeCard(input, _content);
    // An explicit hide keeps the layout from showing the new card on its own; showRouted decides
    // that.
    slot->hide();
    // Hidden cards stay in the layout, so every card made for a lower input counts. With cards for
    // inputs 0 and 3, a new one for input 2 gets position 1, between them.
    const auto before = std::count_if(_cards.begin(), _cards.begin() + input,
                                      [](RouteCard* c) { return c != nullptr; });
    _list->insertWidget(static_cast<int>(before), slot);
  }
  return slot;
}

void DropColumn::showRouted(const std::vector<bool>& routed) {
  bool changed = false;
  for (std::size_t i = 0; i < routed.size() && i < _cards.size(); ++i) {
    RouteCard* c = routed[i] ? card(static_cast<int>(i)) : _cards[i];
    // isVisible would be false for every card while an ancestor is hidden; isVisibleTo gives the
    // card's own state even then.
    if (c != nullptr && c->isVisibleTo(this) != routed[i]) {
      c->setVisible(routed[i]);
      changed = true;
    }
  }
  if (changed) {
    updateGeometry();
    showScrollBarIfNeeded();
  }
}

int DropColumn::cardsHeight() const {
  const int count = static_cast<int>(shownCards().size());
  // There is one gap fewer than cards: three cards need three heights and two gaps. The empty
  // column is handled apart, as the formula would give a negative gap.
  return count == 0 ? 0 : count * theme::kCardHeight + (count - 1) * theme::kCardGap;
}

void DropColumn::showScrollBarIfNeeded() {
  // Decided here rather than by the scroll area, which can keep an empty bar after growing.
  const bool overflows = cardsHeight() > height() - 2 * theme::kDropColumnMargin;
  _scroll->setVerticalScrollBarPolicy(overflows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void DropColumn::resizeEvent(QResizeEvent* event) {
  DropTarget::resizeEvent(event);
  showScrollBarIfNeeded();
}

std::vector<RouteCard*> DropColumn::shownCards() const {
  std::vector<RouteCard*> shown;
  for (RouteCard* c : _cards) {
    if (c != nullptr && c->isVisibleTo(this)) {
      shown.push_back(c);
    }
  }
  return shown;
}

// Asks for room for all shown cards, while minimumSizeHint stays small so that a long column can
// be squeezed and scroll.
QSize DropColumn::sizeHint() const {
  const int height =
      std::max(theme::kDropColumnMinHeight, cardsHeight() + 2 * theme::kDropColumnMargin);
  return {theme::kDropColumnMinWidth, height};
}

QSize DropColumn::minimumSizeHint() const {
  return {theme::kDropColumnMinWidth, theme::kDropColumnMinHeight};
}

void DropColumn::paintEvent(QPaintEvent* /*event*/) {
  if (_frame == Frame::kNone) {
    return;
  }
  QPainter painter(this);
  // The inset is half the 1.5 pixel outline, so the line lies wholly inside the widget.
  paintRoundedBox(painter, QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75),
                  {Qt::transparent, _frame == Frame::kHover ? theme::kDropHover : theme::kDropIdle,
                   1.5, theme::kCardRadius});
}

}  // namespace orlivo
