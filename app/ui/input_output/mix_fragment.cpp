/*
 * Builds the mixing view on top of RouteView: a row of mix slots, a divider and a row of input
 * cards, wired by lambdas to the Mix model. Drops, menu choices, polarity taps and crosses write
 * to the model, while the refresh methods read the models and fill the widgets, so no slot content
 * is stored here. One rule, slotTakes, decides for both dragging and the menu whether an input may
 * enter a slot. The ON/OFF switch has its own path through FrequencyMix and its notifications.
 */
#include "app/ui/input_output/mix_fragment.h"

#include <QHBoxLayout>

#include "app/device/device.h"
#include "app/model/frequency_mix.h"
#include "app/model/mix.h"
#include "app/platform/app_context.h"
#include "app/store/numbering.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/input_output/mix_slot.h"
#include "app/ui/input_output/polarity_tag.h"
#include "app/ui/input_output/remove_cross.h"
#include "app/ui/input_output/source_card.h"
#include "app/ui/watch.h"

namespace orlivo {

namespace {

constexpr int kRouteValue = 100;

// A row of widgets spread evenly.
QHBoxLayout* evenRow(const std::vector<QWidget*>& widgets) {
  // Equal stretches stand before, between and after the widgets, so six widgets share the spare
  // width among seven gaps.
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  row->addStretch(1);
  for (QWidget* widget : widgets) {
    row->addWidget(widget);
    row->addStretch(1);
  }
  return row;
}

}  // namespace

MixFragment::MixFragment(AppContext& context, OutputSelection& selection, QWidget* parent)
    : RouteView({.group = kMixGroup,
                 .inputCount = kMixSlotCount,
                 .outputCount = kOutputColumns,
                 .editableOutputNames = false},
                context.get<Mix>(), context.get<Device>(), context.get<Scheduler>(), selection,
                parent),
      _frequencyMix(context.get<FrequencyMix>()),
      _onOff(
          new CheckButton(false, [this](bool on) { _frequencyMix.newTurn(on); }, {"OFF", "关"})) {
  setObjectName("MixFragment");
  _onOff->setFocusPolicy(Qt::NoFocus);
  // Runs in this constructor's body because a virtual call made during the base constructor would
  // not reach the addSourceRows override.
  build(_onOff);
  // The switch does not join the device refresh: a mode switch, a dump, an import, a reset or an
  // undo reaches it through the device's notification.
  watch(_frequencyMix, this, [this] { refreshOnOff(); });
  watch(device(), this, [this] { refreshOnOff(); });
  // The button is created unchecked and labelled OFF, so this first call shows the model's state
  // without waiting for a notification.
  refreshOnOff();
}

void MixFragment::addSourceRows(QVBoxLayout* layout) {
  layout->addLayout(makeSlotRow());
  layout->addWidget(makeDivider(this));
  layout->addLayout(makeInputRow());
}

QHBoxLayout* MixFragment::makeSlotRow() {
  std::vector<QWidget*> widgets;
  for (int s = 0; s < kMixSlotCount; ++s) {
    // Slot cards and input cards are both numbered from 0, so the index alone cannot tell slot 2
    // from input 2. The draggingInput() test keeps a dragged slot card from being taken for an
    // input.
    auto* slot = new MixSlot(
        s,
        {.enter =
             [this, s](std::optional<int> input) {
               return input.has_value() && draggingInput() && slotTakes(s, *input);
             },
         .leave = nullptr,
         .drop = [this, s](int input) { mix().setMix(s, input); }},
        {.startDrag = [this](SourceCard* c, QPoint grasp) { runDrag(c, grasp, DragKind::kCard); },
         .openRouteMenu = [this](SourceCard* c) { openOutputMenu(c); },
         .onRenamed = nullptr,
         .onPolarity = [this, s](bool inverted) { mix().setPhase(kMixGroup, s, inverted); },
         .onRemove = [this, s] { mix().removeMix(s); }},
        this);
    _slots.push_back(slot);
    widgets.push_back(slot);
  }
  return evenRow(widgets);
}

QHBoxLayout* MixFragment::makeInputRow() {
  std::vector<QWidget*> widgets;
  for (int i = 0; i < kHighLevelInputCount; ++i) {
    // Input cards act purely as sources: the options turn off renaming, live polarity and the
    // cross, and the matching hooks stay null. Their menu, openSlotMenu, ends in the same setMix
    // call as a drop.
    auto* card = new SourceCard(
        i, {.editableName = false, .livePolarity = false, .removable = false},
        {.startDrag = [this](SourceCard* c, QPoint grasp) { runDrag(c, grasp, DragKind::kInput); },
         .openRouteMenu = [this](SourceCard* c) { openSlotMenu(c); },
         .onRenamed = nullptr,
         .onPolarity = nullptr,
         .onRemove = nullptr},
        this);
    _inputs.push_back(card);
    widgets.push_back(card);
  }
  return evenRow(widgets);
}

bool MixFragment::slotTakes(int slot, int input) const {
  // The range test comes first, so the model is not asked about an index outside the inputs. The
  // slot must be empty and the input must not feed a slot already: with input 2 in slot 0, slot 1
  // refuses input 2 even though it is empty.
  return input >= 0 && input < kHighLevelInputCount && mix().inputOfMix(slot) == kEmptyMixSlot &&
         mix().indexOfMix(input) < 0;
}

void MixFragment::refreshSources() {
  refreshSlots();
  const bool editable = routingEditable();
  for (SourceCard* card : _inputs) {
    const int i = card->index();
    const QString name = QString::fromStdString(device().inputName(i));
    card->setAccessibleName({"Input " + name, "输入" + name});
    card->tag()->setName({name + " polarity", name + "相位"});
    // The card is active only while routing is editable and its input is not disabled. The last
    // argument is a constant, as polarity in this view belongs to the slot and not to the input.
    card->display(name, editable && !mix().isInputDisabled(0, i), false);
  }
}

// Runs from dragStateChanged as well as from refreshSources, because the outline of an empty slot
// depends on whether an input card is being dragged.
void MixFragment::refreshSlots() {
  const bool editable = routingEditable();
  for (MixSlot* slot : _slots) {
    const int s = slot->slot();
    if (mix().inputOfMix(s) == kEmptyMixSlot) {
      // Named, so a screen reader (and a pointer driven by one) finds where an input can go.
      const QString number = QString::number(s + 1);
      slot->setAccessibleName(tr2("Mix slot " + number + ": empty", "混频槽" + number + "：空"));
      slot->showEmpty(draggingInput());
      continue;
    }
    const BiText title = inputTitle(s);
    slot->card()->setAccessibleName(title);
    slot->card()->tag()->setName({title.en + " polarity", title.zh + "相位"});
    slot->card()->cross()->setName({"Empty " + title.en, "清空" + title.zh});
    slot->showFed(routeName(s), editable, mix().phase(kMixGroup, s));
  }
}

void MixFragment::refreshOnOff() {
  const bool on = _frequencyMix.isOn();
  _onOff->setChecked(on);
  _onOff->setLabel(on ? BiText{"ON", "开"} : BiText{"OFF", "关"});
  _onOff->setAccessibleName({"Frequency mixing", "混频"});
}

QString MixFragment::routeName(int slot) const {
  const int input = mix().inputOfMix(slot);
  // The empty marker has to be caught before inputName, since it does not denote an input. An
  // unfed slot 0 is named "MIX 1" in English.
  if (input == kEmptyMixSlot) {
    // A slot routed without a source (only a dump or a preset can make one): named by its number,
    // so its routes can still be seen and removed.
    return tr2("MIX ", "混频") + QString::number(slot + 1);
  }
  return QString::fromStdString(device().inputName(input));
}

BiText MixFragment::inputTitle(int slot) const {
  // Slots count from 0 in the code and from 1 on screen: slot 2 fed by an input named "3L" becomes
  // "Mix slot 3: 3L".
  const QString number = QString::number(slot + 1);
  const QString name = routeName(slot);
  return {"Mix slot " + number + ": " + name, "混频槽" + number + "：" + name};
}

void MixFragment::routeTo(int slot, int output) {
  // Writes the same starting percentage whatever the route held before.
  mix().setPercentage(kMixGroup, slot, output, kRouteValue);
}

void MixFragment::openSlotMenu(SourceCard* card) {
  const int input = card->index();
  std::vector<std::pair<QString, bool>> choices;
  choices.reserve(kMixSlotCount);
  for (int s = 0; s < kMixSlotCount; ++s) {
    // Every slot is listed, with a flag telling whether it can take the input. Leaving out refused
    // slots would shift the positions, and the callback below uses the chosen position directly as
    // the slot number.
    choices.emplace_back(tr2("Mix slot ", "混频槽") + QString::number(s + 1), slotTakes(s, input));
  }
  popUpMenu(card, {"Put into mix slot…", "放入混频槽…"}, choices,
            [this, input](int slot) { mix().setMix(slot, input); });
}

}  // namespace orlivo
