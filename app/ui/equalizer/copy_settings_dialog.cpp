/*
 * Builds the dialog from two grids of tick boxes, one for the receiving outputs and one for the
 * parts to copy, and hands what is ticked to ChannelCopy. The boxes themselves hold the state:
 * targets() and choice() read them afresh on each call. Presses and the initial ticks both go
 * through toggle(), which sets a box and then decides whether APPLY has an action. The constructor
 * must therefore create the buttons and both grids before it ticks anything.
 */
#include "app/ui/equalizer/copy_settings_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "app/device/device.h"
#include "app/store/numbering.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/delay/group_tick_box.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

constexpr int kTargetColumns = 5;
constexpr int kPartColumns = 3;

// Captions of the parts, in the order of CopySettingsDialog::Part.
std::array<BiText, CopySettingsDialog::kPartCount> partCaptions() {
  return {BiText{"EQ bands", "均衡频段"}, BiText{"Crossover", "分频"},
          BiText{"Output level", "输出音量"}, BiText{"Polarity", "相位"}, BiText{"Delay", "延时"}};
}

BiText titleFor(const QString& name) {
  return {"Copy settings of " + name + " to…", "复制 " + name + " 的设置到…"};
}

TextLabel* sectionLabel(const BiText& text, QWidget* parent) {
  return new TextLabel(text, theme::font(theme::kSmallPx, QFont::Medium), theme::kSecondaryText,
                       parent);
}

}  // namespace

CopySettingsDialog::CopySettingsDialog(int from, const Device& device, ChannelCopy& copy,
                                       std::function<void(const CopyOutcome&)> onCopied,
                                       QWidget* parent)
    : DialogPanel(kWidth, kHeight, titleFor(QString::fromStdString(device.outputName(from))),
                  parent),
      _from(from),
      _copy(copy),
      _onCopied(std::move(onCopied)),
      _cancel(new ClickButton(
          {"CANCEL", "取消"}, [this] { closeWith(false); }, this)),
      _apply(new ClickButton(
          {"APPLY", "应用"}, [this] { apply(); }, this)) {
  setObjectName("CopySettingsDialog");
  _cancel->setObjectName("CopySettingsCancel");
  _apply->setObjectName("CopySettingsApply");
  body()->addWidget(sectionLabel({"OUTPUTS", "输出"}, this));
  body()->addLayout(makeTargetGrid(device));
  body()->addSpacing(4);
  body()->addWidget(sectionLabel({"COPY", "复制内容"}, this));
  body()->addLayout(makePartGrid());
  addButtonRow({_cancel, _apply});
  // The partner's box has to exist here, so pairedOutput(from) must differ from `from`, whose
  // entry stays null. After this first tick no part is chosen yet and APPLY has no action; ticking
  // the EQ bands gives it one.
  toggle(_targets[pairedOutput(from)], true);
  toggle(partBox(Part::kBands), true);
  toggle(partBox(Part::kCrossOver), true);
}

QGridLayout* CopySettingsDialog::makeTargetGrid(const Device& device) {
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(6);
  // Cells are counted apart from outputs so that the skipped one leaves no hole: copying from
  // output index 2 puts index 3 in cell 2.
  int cell = 0;
  for (int output = 0; output < kOutputCount; ++output) {
    if (output == _from) {
      continue;
    }
    const QString name = QString::fromStdString(device.outputName(output));
    const QString n = QString::number(output + 1);
    _targets[output] = addTick(grid, cell++, kTargetColumns, {name, name},
                               {"copy to output " + n, "复制到输出" + n});
  }
  return grid;
}

QGridLayout* CopySettingsDialog::makePartGrid() {
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(6);
  const std::array<BiText, kPartCount> captions = partCaptions();
  // The loop index serves as Part value, caption index and cell, so enum, captions and boxes must
  // keep one order.
  for (int part = 0; part < kPartCount; ++part) {
    const BiText& caption = captions.at(part);
    _parts[part] = addTick(grid, part, kPartColumns, caption,
                           {"copy " + caption.en.toLower(), "复制" + caption.zh});
  }
  return grid;
}

GroupTickBox* CopySettingsDialog::addTick(QGridLayout* grid, int cell, int columns,
                                          const BiText& caption, const BiText& name) {
  auto* item = new QWidget(this);
  auto* box = new GroupTickBox({}, name, item);
  // The dialog owns the flag: a press asks for the opposite of what the box shows.
  connect(box, &QAbstractButton::clicked, this, [this, box] { toggle(box, !box->isChecked()); });
  auto* label = new TextLabel(caption, theme::font(theme::kSmallPx), theme::kText, item);
  auto* row = new QHBoxLayout(item);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addWidget(box);
  row->addWidget(label);
  row->addStretch(1);
  // Cells fill row by row: cell 7 of 5 columns lands in row 1, column 2.
  grid->addWidget(item, cell / columns, cell % columns);
  return box;
}

// The box is set first because targets() and choice() read it back. With no output or no part
// ticked the action is cleared, so a press on APPLY cannot start an empty copy.
void CopySettingsDialog::toggle(GroupTickBox* box, bool on) {
  box->setChecked(on);
  const bool ready = !targets().empty() && choice().any();
  _apply->setAction(ready ? std::function<void()>([this] { apply(); }) : nullptr);
}

CopyChoice CopySettingsDialog::choice() const {
  auto ticked = [this](Part part) { return partBox(part)->isChecked(); };
  return {.bands = ticked(Part::kBands),
          .crossOver = ticked(Part::kCrossOver),
          .level = ticked(Part::kLevel),
          .phase = ticked(Part::kPhase),
          .delay = ticked(Part::kDelay)};
}

OutputList CopySettingsDialog::targets() const {
  OutputList outputs;
  for (int output = 0; output < kOutputCount; ++output) {
    // The source output has a null entry, as makeTargetGrid() gives it no box.
    if (_targets[output] != nullptr && _targets[output]->isChecked()) {
      outputs.push_back(output);
    }
  }
  return outputs;
}

// The outcome is reported before the dialog closes; an empty `_onCopied` is skipped.
void CopySettingsDialog::apply() {
  CopyOutcome outcome = _copy.copy(_from, targets(), choice());
  if (_onCopied) {
    _onCopied(outcome);
  }
  closeWith(true);
}

}  // namespace orlivo
