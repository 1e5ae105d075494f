#pragma once

#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "app/ui/input_output/drop_target.h"

namespace orlivo {

class RouteCard;

// The column under one output's arrow where cards are dropped. It lists one route card per routed
// input, in input order, scrolling when they do not fit. Its frame follows the view's drag state:
// transparent when nothing of the view is dragged or the output is disabled, otherwise red while
// the view's one hovering flag is set and grey when it is not. Route cards are made the first time
// an input is routed here and kept (hidden) afterwards, so no redraw makes or destroys widgets.
class DropColumn : public DropTarget {
  Q_OBJECT

 public:
  enum class Frame { kNone, kIdle, kHover };
  // Makes the route card of an input.
  using CardMaker = std::function<RouteCard*(int input, QWidget* parent)>;

  DropColumn(int output, int inputCount, DropHooks hooks, CardMaker makeCard,
             QWidget* parent = nullptr);

  int output() const { return _output; }
  void setFrame(Frame frame);
  Frame frame() const { return _frame; }

  // The card of `input`, made on first use; shown only while routed.
  RouteCard* card(int input);
  // The card of `input` if it was ever made (null otherwise).
  RouteCard* existingCard(int input) const { return _cards.at(input); }
  // Shows the cards of exactly the routed inputs.
  void showRouted(const std::vector<bool>& routed);
  // The cards shown, in order.
  std::vector<RouteCard*> shownCards() const;
  QScrollArea* scrollArea() const { return _scroll; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The height of the cards shown, with the gaps between them.
  int cardsHeight() const;
  void showScrollBarIfNeeded();

  int _output;
  CardMaker _makeCard;
  Frame _frame = Frame::kNone;
  std::vector<RouteCard*> _cards;
  QScrollArea* _scroll;
  QWidget* _content;
  QVBoxLayout* _list;
};

}  // namespace orlivo
