/*
 * Turns seat distances into output delays. Ticks and distances go straight into the caller's
 * SeatDistances through setInUse and setDistance, and refresh then works out the delays again and
 * redraws the rows. The Delay model changes only in apply, so CANCEL drops the delays but keeps
 * the distances and ticks entered. The dialog holds references to the model, the device and the
 * distances, and all three must outlive it.
 */
#include "app/ui/delay/time_alignment_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStringList>

#include "app/device/device.h"
#include "app/model/delay.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/numeric_rules.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/delay/group_tick_box.h"
#include "app/ui/delay/seat_distance_box.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

constexpr int kNameWidth = 60;
constexpr int kDelayWidth = 72;
constexpr int kPairColumns = 2;  // left outputs of the pairs on the left, right ones on the right

}  // namespace

TimeAlignmentDialog::TimeAlignmentDialog(Delay& delay, const Device& device,
                                         SeatDistances& distances, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"DISTANCES", "距离"}, parent),
      _delay(delay),
      _device(device),
      _distances(distances),
      _notice(new TextLabel({}, theme::font(theme::kSmallPx), theme::kAccent, this)),
      _cancel(new ClickButton(
          {"CANCEL", "取消"}, [this] { closeWith(false); }, this)),
      _apply(new ClickButton(
          {"APPLY", "应用"}, [this] { apply(); }, this)) {
  setObjectName("TimeAlignmentDialog");
  _cancel->setObjectName("TimeAlignmentCancel");
  _apply->setObjectName("TimeAlignmentApply");
  _notice->setObjectName("TimeAlignmentNotice");
  _notice->setWordWrap(true);
  auto* hint = new TextLabel({"Distance from the seat to each speaker (cm). Tick the outputs in "
                              "use: the farthest gets 0 ms, nearer ones wait.",
                              "填写听音位置到各扬声器的距离（厘米），勾选使用的输出：最远的为 0 "
                              "毫秒，较近的延时。"},
                             theme::font(theme::kSmallPx), theme::kText, this);
  hint->setWordWrap(true);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(4);
  for (int output = 0; output < kOutputCount; ++output) {
    // Integer division and remainder place the outputs in pairs: output 5 goes to row 2, column 1,
    // beside output 4.
    grid->addWidget(makeRow(output, this), output / kPairColumns, output % kPairColumns);
  }
  body()->addWidget(hint);
  body()->addLayout(grid);
  body()->addWidget(_notice);
  addButtonRow({_cancel, _apply});
  // Comes last, since it writes to the notice and to every row that makeRow has filled; until now
  // the ticks and delay texts are unset.
  refresh();
}

QWidget* TimeAlignmentDialog::makeRow(int output, QWidget* parent) {
  auto* widget = new QWidget(parent);
  const QString n = QString::number(output + 1);
  const QString name = QString::fromStdString(_device.outputName(output));
  Row& row = _rows[output];
  row.inUse = new GroupTickBox([this, output](bool on) { setInUse(output, on); },
                               {"output " + n + " in use", "输出" + n + "使用中"}, widget);
  // The device's own name for the output serves for both languages.
  auto* label = new TextLabel({name, name}, theme::font(theme::kSmallPx), theme::kText, widget,
                              Qt::AlignCenter);
  label->setFixedWidth(kNameWidth);
  row.distance = new SeatDistanceBox(
      _distances.cm[output], [this, output](double cm) { setDistance(output, cm); },
      {"output " + n + " distance", "输出" + n + "距离"}, widget);
  row.delay = new TextLabel({}, theme::font(theme::kFieldPx), theme::kText, widget,
                            Qt::AlignRight | Qt::AlignVCenter);
  row.delay->setFixedWidth(kDelayWidth);
  auto* layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  layout->addWidget(row.inUse);
  layout->addWidget(label);
  layout->addWidget(row.distance);
  layout->addWidget(row.delay);
  layout->addStretch(1);
  return widget;
}

// The tick box does not tick itself: the flag is stored first, and refresh then copies it back to
// the box.
void TimeAlignmentDialog::setInUse(int output, bool inUse) {
  _distances.inUse[output] = inUse;
  refresh();
}

void TimeAlignmentDialog::setDistance(int output, double cm) {
  _distances.cm[output] = cm;
  _rows[output].distance->setValue(cm);
  refresh();
}

// Every row is redrawn after a change, because the delays are relative to the farthest output in
// use: moving or unticking that one shifts the others.
void TimeAlignmentDialog::refresh() {
  const AlignedDelayList delays = alignDelays(_distances.inUseList());
  QStringList limited;
  for (int output = 0; output < kOutputCount; ++output) {
    Row& row = _rows[output];
    row.inUse->setChecked(_distances.inUse[output]);
    const AlignedDelay& d = delays[output];
    // An output not in use shows a dash in place of a figure, which tells it from the farthest one
    // at 0.00 ms.
    const QString ms = d.inUse ? NumericRules::formatFixed(d.milliseconds(), 2) + " ms" : "—";
    row.delay->setText({ms, ms});
    if (d.limited) {
      limited << QString::fromStdString(_device.outputName(output));
    }
  }
  const QString names = limited.join(", ");
  _notice->setText(limited.isEmpty()
                       ? BiText{}
                       : BiText{"Limited to 20 ms: " + names, "已限制为 20 毫秒：" + names});
}

// Works the delays out again from the same distances refresh used, so the model gets what the rows
// show, and closes only after that.
void TimeAlignmentDialog::apply() {
  applyAlignment(_delay, alignDelays(_distances.inUseList()));
  closeWith(true);
}

}  // namespace orlivo
