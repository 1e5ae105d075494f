#pragma once

#include "app/ui/input_output/drop_target.h"
#include "app/ui/input_output/source_card.h"

namespace orlivo {

// One of the six mix slots of the mix view. Empty, it is a dotted 70 x 50 outline (red while a
// high-level input card is dragged, grey otherwise) that takes a dropped input card; fed by an
// input, it shows the slot's card instead (name of the feeding input, the slot's polarity tag and
// a remove cross).
class MixSlot : public DropTarget {
  Q_OBJECT

 public:
  MixSlot(int slot, DropHooks hooks, SourceCard::Hooks cardHooks, QWidget* parent = nullptr);

  int slot() const { return _card->index(); }
  // A rebuild: empty (with the outline's colour) or fed and shown by the card.
  void showEmpty(bool inputDragged);
  void showFed(const QString& name, bool active, bool inverted);
  bool empty() const { return _empty; }
  bool highlighted() const { return _highlighted; }
  SourceCard* card() const { return _card; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SourceCard* _card;
  bool _empty = true;
  bool _highlighted = false;
};

}  // namespace orlivo
