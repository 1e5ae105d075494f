#pragma once

#include <QWidget>
#include <array>

#include "app/store/numbering.h"

class QHBoxLayout;

namespace orlivo {

class SeatDistances;

class AppContext;
class CheckButton;
class ClickButton;
class DelayDigitBox;
class Delay;
class Device;
class GroupTickBox;
class Phase;
class TextLabel;

// The DELAY/PHASE page: the 16 outputs in four columns, each with a group tick box, its name, a
// delay box (ms, with the distance in cm) and a polarity button. Stepping a ticked output moves
// every ticked output; typing and polarity change only the output itself. The group selection is
// the page's own and starts empty.
class DelayPhasePage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = 4;
  static constexpr int kRowsPerColumn = kOutputCount / kColumnCount;
  // The page's delays run 0..20 ms: the model keeps half of the shown value.
  static constexpr double kMaxDelayMs = 20.0;

  explicit DelayPhasePage(AppContext& context, QWidget* parent = nullptr);

  // The output shown in `row` (0..3) of `column` (0..3): 0, 2, 4, 6 | 1, 3, 5, 7 | 8, 10, 12, 14 |
  // 9, 11, 13, 15.
  static int outputAt(int column, int row);

  bool grouped(int output) const { return _grouped.at(output); }
  GroupTickBox* groupBox(int output) const { return _rows.at(output).group; }
  TextLabel* nameLabel(int output) const { return _rows.at(output).name; }
  DelayDigitBox* delayBox(int output) const { return _rows.at(output).delay; }
  CheckButton* polarityButton(int output) const { return _rows.at(output).polarity; }
  // Opens the dialog that sets the delays from the seat distances.
  ClickButton* distancesButton() const { return _distancesButton; }

 private:
  struct Row {
    GroupTickBox* group = nullptr;
    TextLabel* name = nullptr;
    DelayDigitBox* delay = nullptr;
    CheckButton* polarity = nullptr;
  };

  QWidget* makeColumn(int column);
  QWidget* makeRow(int output, QWidget* parent);
  QHBoxLayout* makeButtonBar();
  void openAlignmentDialog();
  void setGrouped(int output, bool grouped);
  // A typed delay in ms (already in range and on the 0.02 ms grid) for this output alone.
  void typeDelay(int output, double delayMs);
  // One step of +-0.02 ms for the output, or for every ticked output when it is ticked; an
  // output the step would push outside 0..20 ms stays where it is.
  void stepDelay(int output, double stepMs);
  void togglePolarity(int output);
  void redrawNames();
  void redrawDelays();
  void redrawPhases();

  Device& _device;
  Delay& _delay;
  SeatDistances& _distances;
  Phase& _phase;
  std::array<bool, kOutputCount> _grouped{};
  std::array<Row, kOutputCount> _rows{};
  ClickButton* _distancesButton = nullptr;
};

}  // namespace orlivo
