#pragma once

#include <array>

#include "app/model/time_alignment.h"
#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class ClickButton;
class Delay;
class Device;
class GroupTickBox;
class SeatDistanceBox;
class TextLabel;

// "DISTANCES" of the delay page: the distance from the seat to every output's speaker, a tick
// for the outputs in use and, beside each, the delay it leads to. The notice under the list names
// the outputs whose delay had to be limited to 20 ms, so the user sees it before APPLY. APPLY
// sets the delays through the Delay model and closes with true; CANCEL closes with false. The
// distances and ticks are kept for the run.
class TimeAlignmentDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 420;

  // Keeps the distances entered in `distances` for the run.
  TimeAlignmentDialog(Delay& delay, const Device& device, SeatDistances& distances,
                      QWidget* parent = nullptr);

  GroupTickBox* inUseBox(int output) const { return _rows.at(output).inUse; }
  SeatDistanceBox* distanceBox(int output) const { return _rows.at(output).distance; }
  TextLabel* delayLabel(int output) const { return _rows.at(output).delay; }
  TextLabel* limitNotice() const { return _notice; }
  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* applyButton() const { return _apply; }

 private:
  struct Row {
    GroupTickBox* inUse = nullptr;
    SeatDistanceBox* distance = nullptr;
    TextLabel* delay = nullptr;
  };

  QWidget* makeRow(int output, QWidget* parent);
  void setInUse(int output, bool inUse);
  void setDistance(int output, double cm);
  // The delays the distances lead to, shown beside each row, and the notice of limited outputs.
  void refresh();
  void apply();

  Delay& _delay;
  const Device& _device;
  SeatDistances& _distances;
  std::array<Row, kOutputCount> _rows{};
  TextLabel* _notice;
  ClickButton* _cancel;
  ClickButton* _apply;
};

}  // namespace orlivo
