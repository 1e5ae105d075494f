/*
 * Builds the row that picks the input source and mode and starts a write. A choice in a drop-down
 * goes to its model, Source or Effect, and the watches on those models redraw the boxes from the
 * models' state. WRITE goes to the shared preset flows instead. Marks bound to WrittenState stand
 * beside the mode box and on the WRITE button.
 */
#include "app/ui/home/source_mode_write.h"

#include <QHBoxLayout>

#include "app/model/effect.h"
#include "app/model/source.h"
#include "app/model/written_state.h"
#include "app/platform/app_context.h"
#include "app/store/numbering.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/home/choice_box.h"
#include "app/ui/home/mode_names.h"
#include "app/ui/home/preset_flows.h"
#include "app/ui/home/unwritten_mark.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"

namespace orlivo {

namespace {

// The position in this list is the source number given to Source::set() and Source::enabled(), so
// the order must not change on its own.
std::vector<BiText> sourceNames() {
  return {{"High Level", "高电平"},     {"Combiner", "合频"},       {"Low Level", "低电平"},
          {"Optical Fiber", "光纤"},    {"Coaxial", "同轴"},        {"WiFi Pair", "WiFi配对"},
          {"WiFi Network", "WiFi网络"}, {"WiFi Direct", "WiFi直连"}};
}

// Entry i names mode i, the zero-based index that Effect::set() and Effect::isSaved() receive.
std::vector<BiText> modeNames() {
  std::vector<BiText> names;
  names.reserve(kModeCount);
  for (int mode = 0; mode < kModeCount; ++mode) {
    names.push_back(modeName(mode));
  }
  return names;
}

TextLabel* caption(BiText text, QWidget* parent) {
  return new TextLabel(std::move(text), theme::buttonFont(), theme::kText, parent);
}

}  // namespace

// The WRITE callback holds `flows` by reference, so the flows must exist for as long as the button
// can be clicked.
SourceModeWrite::SourceModeWrite(AppContext& context, PresetFlows& flows, QWidget* parent)
    : QWidget(parent),
      _source(context.get<Source>()),
      _effect(context.get<Effect>()),
      _sourceBox(new ChoiceBox(
          sourceNames(), {"Input source", "输入源"}, [this](int s) { _source.set(s); }, this)),
      _modeBox(new ChoiceBox(
          modeNames(), {"Mode", "模式"}, [this](int m) { _effect.set(m); }, this)),
      _write(new ClickButton(
          {"WRITE", "写入DSP"}, [&flows] { flows.write(); }, this)),
      _unwritten(
          new UnwrittenMark(context.get<WrittenState>(), UnwrittenMark::Face::kWords, this)) {
  setObjectName("SourceModeWrite");
  _sourceBox->setObjectName("SourceBox");
  _modeBox->setObjectName("ModeBox");
  _write->setObjectName("WriteButton");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(theme::kButtonSpacing);
  layout->addWidget(caption({"INPUT", "输入"}, this));
  layout->addWidget(_sourceBox);
  // The layout already puts kButtonSpacing between neighbouring widgets, so only the remainder is
  // added and the gap between the two groups comes to kGroupGap, 16 pixels.
  layout->addSpacing(kGroupGap - theme::kButtonSpacing);
  layout->addWidget(caption({"MODE", "模式"}, this));
  layout->addWidget(_modeBox);
  layout->addWidget(_unwritten);
  layout->addWidget(_write);
  // The returned dot needs no member here, since the button is its parent and deletes it.
  UnwrittenMark::onButton(context.get<WrittenState>(), _write);
  watch(_source, this, [this] { redrawSource(); });
  watch(_effect, this, [this] { redrawMode(); });
  // Fills both boxes from the models' current values, without waiting for a first notification.
  redrawSource();
  redrawMode();
}

void SourceModeWrite::redrawSource() {
  _sourceBox->showChoices(_source.value(), [this](int s) { return _source.enabled(s); });
}

void SourceModeWrite::redrawMode() {
  _modeBox->showChoices(_effect.activeModeIndex(), [this](int m) { return _effect.isSaved(m); });
}

}  // namespace orlivo
