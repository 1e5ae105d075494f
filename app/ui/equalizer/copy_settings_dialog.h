#pragma once

#include <QVariant>
#include <array>
#include <functional>

#include "app/model/channel_copy.h"
#include "app/ui/controls/dialog_panel.h"

class QGridLayout;

namespace orlivo {

class ClickButton;
class Device;
class GroupTickBox;

// "Copy settings to…" of an equalizer page name tile: the other 15 outputs as tick boxes (the
// pair partner ticked to start with) and what to copy (EQ bands and crossover ticked to start
// with). APPLY copies through the feature models, hands the outcome to `onCopied` and closes
// with true; it has no action while no output or nothing to copy is ticked. CANCEL closes with
// false.
class CopySettingsDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 300;
  enum class Part { kBands, kCrossOver, kLevel, kPhase, kDelay };
  static constexpr int kPartCount = 5;

  // APPLY copies through `copy`.
  CopySettingsDialog(int from, const Device& device, ChannelCopy& copy,
                     std::function<void(const CopyOutcome&)> onCopied, QWidget* parent = nullptr);

  int from() const { return _from; }
  // The tick of an output; none for the output being copied.
  GroupTickBox* targetBox(int output) const { return _targets.at(output); }
  GroupTickBox* partBox(Part part) const { return _parts.at(static_cast<int>(part)); }
  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* applyButton() const { return _apply; }
  CopyChoice choice() const;
  OutputList targets() const;

 private:
  QGridLayout* makeTargetGrid(const Device& device);
  QGridLayout* makePartGrid();
  // A tick box with its caption beside it, placed in a grid cell.
  GroupTickBox* addTick(QGridLayout* grid, int cell, int columns, const BiText& caption,
                        const BiText& name);
  void toggle(GroupTickBox* box, bool on);
  void apply();

  int _from;
  ChannelCopy& _copy;
  std::function<void(const CopyOutcome&)> _onCopied;
  std::array<GroupTickBox*, kOutputCount> _targets{};
  std::array<GroupTickBox*, kPartCount> _parts{};
  ClickButton* _cancel;
  ClickButton* _apply;
};

}  // namespace orlivo
