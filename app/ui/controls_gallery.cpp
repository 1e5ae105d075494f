/*
 * Lays out sample controls in four titled rows and closes the loop for those that report a change:
 * the callback sets the reported value back on the control. Two techniques do this, because a
 * callback has to be written before its control exists. Numeric boxes are found through their
 * position in _boxes, other controls through a shared pointer cell filled after construction. The
 * numeric rows rely on each echoNext() call being followed by keep() for the same box.
 */
#include "app/ui/controls_gallery.h"

#include <QBoxLayout>
#include <algorithm>
#include <memory>

#include "app/ui/controls/arrow_check_button.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/editable_label.h"
#include "app/ui/controls/filter_box.h"
#include "app/ui/controls/frequency_box.h"
#include "app/ui/controls/gain_box.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/label_button.h"
#include "app/ui/controls/q_value_box.h"
#include "app/ui/controls/rich_slider.h"
#include "app/ui/controls/rounded_check_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

// The row starts without a parent; the constructor's layout gives it one. The widgets passed in
// become children of the row when its layout takes them, so callers need not delete them.
QWidget* titledRow(const BiText& title, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget();
  auto* layout = new QHBoxLayout(row);
  layout->setSpacing(16);
  auto* caption =
      new TextLabel(title, theme::font(theme::kSmallPx, QFont::Bold), theme::kGrey, row);
  caption->setFixedWidth(120);
  layout->addWidget(caption);
  for (QWidget* widget : widgets) {
    layout->addWidget(widget, 0, Qt::AlignVCenter);
  }
  layout->addStretch(1);
  return row;
}

}  // namespace

// A control made with a callback that reaches the control itself, the way a page's model
// notification reaches the control back: make(self) builds it, *self is the control.
template <class W, class Make>
W* selfWired(Make make) {
  // The cell is null until make() returns, so a callback must not run while the control is being
  // built. Callbacks share ownership of the cell only; the control itself belongs to its Qt
  // parent.
  auto self = std::make_shared<W*>(nullptr);
  *self = make(self);
  return *self;
}

// Appending gives the box the index that echoNext() promised. Returning the same typed pointer
// lets the call wrap a new expression.
template <class Box>
Box* ControlsGallery::keep(Box* box) {
  _boxes.push_back(box);
  return box;
}

std::function<void(double)> ControlsGallery::echoNext() {
  // The current size is the index the next kept box will get. The call is an argument of that
  // box's constructor and so runs before keep() appends: the first box takes index 0, the second
  // 1. Keeping another box in between would send the value to the wrong one.
  const std::size_t index = _boxes.size();
  return [this, index](double value) { _boxes.at(index)->setValue(value); };
}

// The rows are built in display order, which also fixes the order of valueBoxes(): seven tuning
// boxes at 0..6, then five band boxes at 7..11.
ControlsGallery::ControlsGallery(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), _scheduler(scheduler) {
  setObjectName("ControlsGallery");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(10);
  layout->addWidget(buttonsRow());
  layout->addWidget(tuningRow());
  layout->addWidget(bandRow());
  layout->addWidget(sliderRow());
  layout->addStretch(1);
}

QWidget* ControlsGallery::buttonsRow() {
  auto* linked = selfWired<CheckButton>([](auto self) {
    return new CheckButton(true, [self](bool on) { (*self)->setChecked(on); }, {"LINKED", "联调"});
  });
  auto* onOff = selfWired<RoundedCheckButton>([](auto self) {
    return new RoundedCheckButton(true, [self](bool on) { (*self)->setChecked(on); });
  });
  auto* toast = selfWired<ClickButton>([](auto self) {
    return new ClickButton({"TOAST", "提示"}, [self] {
      // The overlay is looked up at click time, since the button is not yet in a window when it is
      // built. Without an overlay the click shows nothing.
      if (OverlayHost* overlay = OverlayHost::of(*self)) {
        overlay->showToast(tr2("Password error", "密码错误"));
      }
    });
  });
  CheckButtonStyle disabled;
  disabled.enabled = false;
  return titledRow({"Buttons", "按钮"},
                   {toast, new ClickButton({"WRITE", "写入DSP"}, nullptr), linked,
                    new CheckButton(true, nullptr, {"RESERVE 1", "预留1"}, disabled),
                    new HighlightButton({"FACTORY RESET", "恢复出厂"}, [] {}),
                    new HighlightButton({"RESET", "复位"}, nullptr),
                    new LabelButton({"Version: 1.0.0", "版本：1.0.0"}), onOff,
                    new ArrowCheckButton(false, [](bool) {})});
}

QWidget* ControlsGallery::tuningRow() {
  // Adapts an echo that takes a double to boxes that report an int. The echo is captured by value,
  // because the argument is gone by the time the box reports.
  auto asInt = [](const std::function<void(double)>& echo) { return [echo](int v) { echo(v); }; };
  auto* percent =
      keep(new PercentDigitBox(50, true, asInt(echoNext()), {"route 1 percent", "路由1百分比"}));
  auto* idle =
      keep(new PercentDigitBox(0, false, asInt(echoNext()), {"route 2 percent", "路由2百分比"}));
  // Taken before the delay box is kept, so it equals the index echoNext() captures below; here
  // that is 2.
  const std::size_t delayIndex = _boxes.size();
  auto* delay = keep(new DelayDigitBox(3.34, echoNext(),
                                       [this, delayIndex](double step) {
                                         NumericBox* box = _boxes.at(delayIndex);
                                         // The box reports a signed step without a range limit, so
                                         // the limit is applied here: 19.99 + 0.02 becomes 20, and
                                         // 0 - 0.02 stays 0. setValue() is virtual, so the
                                         // distance field follows.
                                         box->setValue(std::clamp(box->value() + step, 0.0, 20.0));
                                       },
                                       {"output 1 delay", "输出1延时"}));
  auto* level = keep(
      new LevelDigitBox(0, -20, 20, 0.25, 2, "dB", echoNext(), {"output 3 level", "输出3电平"}));
  auto* volume =
      keep(new WholeNumberDigitBox(-10, -30, 5, "dB", echoNext(), {"master volume", "主音量"}));
  auto* gate = keep(new WholeNumberDigitBox(-70, -90, -50, "dB", echoNext(),
                                            {"noise gate 1 level", "噪声门1电平"}));
  auto* time = keep(
      new WholeNumberDigitBox(5, 1, 20, "s", echoNext(), {"noise gate 1 time", "噪声门1时间"}));
  return titledRow({"Tuning boxes", "调音框"}, {percent, idle, delay, level, volume, gate, time});
}

QWidget* ControlsGallery::bandRow() {
  auto asInt = [](const std::function<void(double)>& echo) { return [echo](int v) { echo(v); }; };
  auto* gain = keep(new GainBox(-3, true, echoNext(), {"band 5 gain", "频段5增益"}));
  auto* frequency =
      keep(new FrequencyBox(1000, true, asInt(echoNext()), {"band 5 frequency", "频段5频率"}));
  auto* q = keep(new QValueBox(1.0, true, echoNext(), {"band 5 Q", "频段5 Q值"}));
  auto* off = keep(new GainBox(0, false, echoNext(), {"band 6 gain", "频段6增益"}));
  auto* filter =
      keep(new FilterBox(80, asInt(echoNext()), {"output 1 high-pass frequency", "输出1高通频率"}));
  return titledRow({"Band boxes", "频段框"}, {gain, frequency, q, off, filter});
}

QWidget* ControlsGallery::sliderRow() {
  auto* slider = selfWired<RichSlider>([](auto self) {
    return new RichSlider(40, [self](double v) { (*self)->setValue(v); },
                          {"front mix", "前置混音"});
  });
  slider->setMinimumWidth(420);
  // The name field has two loops, one for its text and one for its selected state, and both go
  // through the same cell.
  auto* name = selfWired<EditableLabel>([this](auto self) {
    return new EditableLabel(
        _scheduler, "OUT 1", true, 13, [self](const QString& text) { (*self)->setText(text); },
        [self](bool selected) { (*self)->setSelected(selected); });
  });
  return titledRow({"Slider, name", "滑块、名称"}, {slider, name});
}

}  // namespace orlivo
