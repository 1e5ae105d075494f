#pragma once

#include "app/ui/input_output/route_view.h"

namespace orlivo {

class AppContext;
class CheckButton;
class FrequencyMix;
class MixSlot;

// MIXING: six mix slots fed by the high-level inputs, routed to outputs 0 to 13. A high-level
// input card dropped on an empty slot feeds it; a slot card dropped on an output's column routes
// the slot there at 100 %; the ON/OFF button switches frequency mixing from this tab.
class MixFragment : public RouteView {
  Q_OBJECT

 public:
  static constexpr int kOutputColumns = 14;

  MixFragment(AppContext& context, OutputSelection& selection, QWidget* parent = nullptr);

  MixSlot* slot(int index) const { return _slots.at(index); }
  SourceCard* inputCard(int input) const { return _inputs.at(input); }
  CheckButton* onOffButton() const { return _onOff; }
  bool draggingInput() const { return draggingKind(DragKind::kInput); }

 protected:
  void addSourceRows(QVBoxLayout* layout) override;
  void refreshSources() override;
  QString routeName(int slot) const override;
  bool columnTakesDrag(int /*index*/) const override { return dragging(); }
  void routeTo(int slot, int output) override;
  BiText inputTitle(int slot) const override;
  void dragStateChanged() override { refreshSlots(); }

 private:
  QHBoxLayout* makeSlotRow();
  QHBoxLayout* makeInputRow();
  bool slotTakes(int slot, int input) const;
  void openSlotMenu(SourceCard* card);
  void refreshSlots();
  void refreshOnOff();

  FrequencyMix& _frequencyMix;
  CheckButton* _onOff;
  std::vector<MixSlot*> _slots;
  std::vector<SourceCard*> _inputs;
};

}  // namespace orlivo
