/*
 * Shows each output's group tick, name, delay and polarity, and keeps the rows in step with the
 * models. Edits go to the delay or phase model, and the redraw methods registered as watchers copy
 * model values back into the controls. Group ticks are the exception: they live in the page and
 * only decide which outputs a step moves. Delays are doubled on the way to the screen and halved
 * on the way back. Outputs count from 0 in the code and from 1 on screen.
 */
#include "app/ui/delay/delay_phase_page.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "app/device/device.h"
#include "app/model/delay.h"
#include "app/model/phase.h"
#include "app/platform/app_context.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/delay/group_tick_box.h"
#include "app/ui/delay/time_alignment_dialog.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"
#include "app/ui/when_shown.h"

namespace orlivo {

namespace {

constexpr int kNameWidth = 60;
constexpr int kPolarityWidth = 48;
// Hundredths of the model's unit in one shown step: the model keeps half the shown milliseconds.
constexpr int kModelStepsPerMs = 50;
// The upper limit in hundredths of the model's unit, so stepDelay() can compare whole numbers.
constexpr int kMaxModelSteps = static_cast<int>(DelayPhasePage::kMaxDelayMs * kModelStepsPerMs);

BiText polarityText(bool inverted) {
  return inverted ? BiText{"180°", "反相"} : BiText{"0°", "正相"};
}

QString outputNumber(int output) { return QString::number(output + 1); }

}  // namespace

DelayPhasePage::DelayPhasePage(AppContext& context, QWidget* parent)
    : QWidget(parent),
      _device(context.get<Device>()),
      _delay(context.get<Delay>()),
      _distances(context.get<SeatDistances>()),
      _phase(context.get<Phase>()) {
  setObjectName("DelayPhasePage");
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 24, 8, 12);
  auto* layout = new QHBoxLayout();
  layout->setSpacing(0);
  for (int column = 0; column < kColumnCount; ++column) {
    layout->addStretch(1);
    layout->addWidget(makeColumn(column));
  }
  layout->addStretch(1);
  page->addLayout(layout, 1);
  page->addLayout(makeButtonBar());
  watch(_device, this, whenShown(this, [this] { redrawNames(); }));
  watch(_delay, this, whenShown(this, [this] { redrawDelays(); }));
  watch(_phase, this, whenShown(this, [this] { redrawPhases(); }));
  // The rows are built with empty names, zero delays and normal polarity, so each redraw runs once
  // here to bring in the current state. They need every row to exist, which is why the columns are
  // made first.
  redrawNames();
  redrawDelays();
  redrawPhases();
}

// Columns come in pairs, each pair covering half of the outputs. Within a pair the left column
// takes even offsets and the right one odd: column 1, row 2 gives 0 + 4 + 1 = 5, shown as output
// 6. Column 3, row 0 is the second output of the second half.
int DelayPhasePage::outputAt(int column, int row) {
  return (column / 2) * (kOutputCount / 2) + row * 2 + column % 2;
}

QWidget* DelayPhasePage::makeColumn(int column) {
  auto* widget = new QWidget(this);
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int row = 0; row < kRowsPerColumn; ++row) {
    layout->addStretch(1);
    layout->addWidget(makeRow(outputAt(column, row), widget));
  }
  layout->addStretch(1);
  return widget;
}

QWidget* DelayPhasePage::makeRow(int output, QWidget* parent) {
  auto* widget = new QWidget(parent);
  widget->setObjectName(QStringLiteral("DelayRow%1").arg(output + 1));
  // Fills the page's own record for this output; the redraw methods and setGrouped() reach the
  // controls through it.
  Row& row = _rows[output];
  const QString n = outputNumber(output);
  row.group = new GroupTickBox([this, output](bool on) { setGrouped(output, on); },
                               {"output " + n + " group", "输出" + n + "编组"}, widget);
  row.name = new TextLabel({}, theme::font(theme::kSmallPx), theme::kText, widget, Qt::AlignCenter);
  row.name->setFixedWidth(kNameWidth);
  row.delay = new DelayDigitBox(
      0, [this, output](double ms) { typeDelay(output, ms); },
      [this, output](double step) { stepDelay(output, step); },
      {"output " + n + " delay", "输出" + n + "延时"}, widget);
  row.polarity = new CheckButton(
      false, [this, output](bool) { togglePolarity(output); }, polarityText(false),
      CheckButtonStyle{.padding = QMargins(4, 6, 4, 6), .font = theme::font(theme::kSmallPx)},
      widget);
  // The visible label is only the phase, the same on many rows, so the accessible name has to say
  // which output it belongs to.
  row.polarity->setAccessibleName({"output " + n + " polarity", "输出" + n + "相位"});
  row.polarity->setFixedWidth(kPolarityWidth);
  auto* layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  layout->addWidget(row.group);
  layout->addWidget(row.name);
  layout->addWidget(row.delay);
  layout->addWidget(row.polarity);
  return widget;
}

QHBoxLayout* DelayPhasePage::makeButtonBar() {
  _distancesButton = new ClickButton(
      {"DISTANCES", "距离"}, [this] { openAlignmentDialog(); }, this);
  _distancesButton->setObjectName("DelayDistancesButton");
  auto* bar = new QHBoxLayout();
  bar->setContentsMargins(0, 0, 16, 0);
  bar->addStretch(1);
  bar->addWidget(_distancesButton);
  return bar;
}

void DelayPhasePage::openAlignmentDialog() {
  OverlayHost* overlay = OverlayHost::of(this);
  if (overlay == nullptr) {
    return;
  }
  auto* dialog = new TimeAlignmentDialog(_delay, _device, _distances);
  dialog->openOn(*overlay, /*dismissible=*/true);
}

// The tick box shows the new state only because it is set here; no model takes part.
void DelayPhasePage::setGrouped(int output, bool grouped) {
  _grouped[output] = grouped;
  _rows[output].group->setChecked(grouped);
}

// A typed delay applies to this output alone, even when it is grouped. Typing 3.34 ms stores 1.67.
void DelayPhasePage::typeDelay(int output, double delayMs) { _delay.set({output}, delayMs / 2); }

void DelayPhasePage::stepDelay(int output, double stepMs) {
  // Whole model steps, so a long run of steps never drifts off the grid.
  const int step = static_cast<int>(std::lround(stepMs * kModelStepsPerMs));
  for (int target = 0; target < kOutputCount; ++target) {
    // The stepped output always qualifies. Others join only if both they and the stepped output
    // are ticked, so stepping an unticked output leaves the group alone.
    bool moves = target == output || (_grouped[output] && _grouped[target]);
    if (!moves) {
      continue;
    }
    // A stored 1.67 becomes 167 and, one step up, 168; it is written back as 1.68 and shown as
    // 3.36 ms.
    int steps = static_cast<int>(std::lround(_delay.get(target) * 100)) + step;
    // Each output is tested on its own. One that would leave the range keeps its delay while the
    // rest of the group moves on, which changes the differences between them.
    if (steps >= 0 && steps <= kMaxModelSteps) {
      _delay.set({target}, steps / 100.0);
    }
  }
}

// Acts on this output only, whatever its group tick says.
void DelayPhasePage::togglePolarity(int output) { _phase.set({output}, !_phase.get(output)); }

void DelayPhasePage::redrawNames() {
  for (int output = 0; output < kOutputCount; ++output) {
    QString name = QString::fromStdString(_device.outputName(output));
    // A device name has no translation, so both languages get the same text.
    _rows[output].name->setText({name, name});
  }
}

void DelayPhasePage::redrawDelays() {
  for (int output = 0; output < kOutputCount; ++output) {
    DelayDigitBox* box = _rows[output].delay;
    // The box's Qt signals are held back while the model's value is shown, and are restored at the
    // end of each pass of the loop.
    QSignalBlocker quiet(box);
    box->showValue(_delay.get(output) * 2);
  }
}

void DelayPhasePage::redrawPhases() {
  for (int output = 0; output < kOutputCount; ++output) {
    bool inverted = _phase.get(output);
    CheckButton* button = _rows[output].polarity;
    // The checked state and the label are separate properties, so both must be set to agree.
    button->setChecked(inverted);
    button->setLabel(polarityText(inverted));
  }
}

}  // namespace orlivo
