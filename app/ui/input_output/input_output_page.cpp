/*
 * Builds the page that switches between four views and edits the device, volume and noise gate
 * settings around them. `_tabController` is the shared key: it selects the view in the stack, the
 * checked header button and the noise gate settings that the bottom bar shows and edits. Edits go
 * from a control straight to a model; changes in the models come back through the watchers, which
 * call the redraw methods. The header also depends on the processor's protocol version, which
 * decides whether mixing is offered as a view or as a dialog.
 */
#include "app/ui/input_output/input_output_page.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/device/device.h"
#include "app/model/frequency_mix.h"
#include "app/model/noise.h"
#include "app/model/volume.h"
#include "app/platform/app_context.h"
#include "app/ui/bilingual.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/input_output/mix_fragment.h"
#include "app/ui/input_output/mixing_dialog.h"
#include "app/ui/input_output/page_check_box.h"
#include "app/ui/input_output/route_fragment.h"
#include "app/ui/input_output/slave_mode_dialog.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"
#include "app/ui/when_shown.h"

namespace orlivo {

namespace {

constexpr int kEdgeMargin = 16;
constexpr int kGroupSpacing = 16;
constexpr int kCaptionGap = 10;

const std::array<BiText, InputOutputPage::kViewCount> kViewTitles{{
    {"HIGH ROUTE", "高电平路由"},
    {"LOW ROUTE", "低电平路由"},
    {"DIGIT ROUTE", "数字路由"},
    {"MIXING", "混频"},
}};

// A bar of the page: translucent black over the page colour.
class Bar : public QWidget {
 public:
  Bar(int height, QWidget* parent) : QWidget(parent) { setFixedHeight(height); }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), theme::kBarFill);
  }
};

}  // namespace

InputOutputPage::InputOutputPage(AppContext& context, QWidget* parent)
    : QWidget(parent),
      _device(context.get<Device>()),
      _volume(context.get<Volume>()),
      _noise(context.get<Noise>()),
      _frequencyMix(context.get<FrequencyMix>()),
      _stack(new QStackedWidget(this)) {
  setObjectName("InputOutputPage");
  // The order must match the tab positions: the index here becomes the index in the stack that
  // changeTab selects, and it is also the index of the title in kViewTitles.
  _views = {new HighLevelRouteFragment(context, _selection),
            new LowLevelRouteFragment(context, _selection),
            new DigitRouteFragment(context, _selection), new MixFragment(context, _selection)};
  for (RouteView* view : _views) {
    _stack->addWidget(view);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeHeader());
  layout->addWidget(_stack, 1);
  layout->addWidget(makeBottomBar());
  watch(_device, this, whenShown(this, [this] {
          redrawHeader();
          redrawSlave();
        }));
  watch(_volume, this, whenShown(this, [this] { redrawMaster(); }));
  watch(_noise, this, whenShown(this, [this] { redrawGate(); }));
  // Comes after both bars are built, because it redraws the header buttons and the gate controls.
  // That covers redrawHeader and redrawGate, so just the other two redraws follow.
  changeTab(kHighRoute);
  redrawSlave();
  redrawMaster();
}

// The views listen to `_selection`, a member: QWidget's destructor would delete them only after the
// members are gone, so they go first while the selection still lives.
InputOutputPage::~InputOutputPage() {
  // Deleting the direct children takes the views with them, since they sit inside the stack.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* InputOutputPage::makeHeader() {
  auto* header = new Bar(theme::kPageHeaderHeight, this);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(theme::kButtonSpacing);
  for (int i = 0; i < kViewCount; ++i) {
    // The state passed to the callback is ignored: changeTab sets all the buttons from
    // `_tabController`, so pressing the one already checked leaves it checked.
    _viewButtons[i] = new CheckButton(
        i == _tabController, [this, i](bool) { changeTab(i); }, kViewTitles[i], {}, header);
    buttons->addWidget(_viewButtons[i]);
  }
  // Made without an action; redrawHeader gives it one according to the protocol version.
  _mixingButton = new ClickButton({"MIXING", "混频"}, nullptr, header);
  // As wide as the MIXING button on the right, so the view buttons sit in the middle.
  auto* balance = new QWidget(header);
  balance->setFixedWidth(_mixingButton->sizeHint().width());
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(kEdgeMargin, 0, kEdgeMargin, 0);
  layout->addWidget(balance);
  layout->addStretch(1);
  layout->addLayout(buttons);
  layout->addStretch(1);
  layout->addWidget(_mixingButton);
  return header;
}

QWidget* InputOutputPage::makeBottomBar() {
  auto* bar = new Bar(theme::kPageBottomBarHeight, this);
  _slave = new PageCheckBox(
      {"BLUETOOTH SLAVE", "蓝牙从模式"}, [this](bool on) { askForSlaveMode(on); }, bar);
  _master = new WholeNumberDigitBox(
      0, -30, 5, "dB", [this](double db) { _volume.setMaster(db); }, {"master volume", "总音量"},
      bar);
  // The gate controls read `_tabController` when they are used, not when they are built, so an
  // edit reaches the settings of the view selected at that moment.
  _gate = new PageCheckBox(
      {"NOISE GATE", "噪声门"}, [this](bool on) { _noise.setOn(_tabController, on ? 1 : 0); }, bar);
  _threshold = new WholeNumberDigitBox(
      -65, -90, -50, "dB", [this](double db) { _noise.setValue(_tabController, db); },
      {"noise gate threshold", "噪声门阈值"}, bar);
  _time = new WholeNumberDigitBox(
      10, 1, 20, "s", [this](double seconds) { _noise.setTime(_tabController, seconds); },
      {"noise gate time", "噪声门时间"}, bar);
  _standby = new PageCheckBox(
      {"STANDBY", "待机"}, [this](bool on) { _noise.setStandby(_tabController, on); }, bar);
  for (WholeNumberDigitBox* box : {_master, _threshold, _time}) {
    box->setFixedWidth(theme::kPageValueBoxWidth);
  }
  auto* left = new QHBoxLayout();
  left->setSpacing(0);
  left->addWidget(_slave);
  left->addSpacing(kGroupSpacing * 2);
  left->addWidget(new TextLabel({"MASTER VOLUME", "总音量"},
                                theme::font(theme::kLabelPx, QFont::Light), theme::kText, bar));
  left->addSpacing(kCaptionGap);
  left->addWidget(_master);
  auto* right = new QHBoxLayout();
  right->setSpacing(kGroupSpacing);
  right->addWidget(_gate);
  right->addWidget(_threshold);
  right->addWidget(_time);
  right->addWidget(_standby);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(kEdgeMargin, 0, kEdgeMargin, 0);
  // Three equal stretches divide the spare width before, between and after the two groups.
  layout->addStretch(1);
  layout->addLayout(left);
  layout->addStretch(1);
  layout->addLayout(right);
  layout->addStretch(1);
  return bar;
}

void InputOutputPage::changeTab(int position) {
  if (position < 0 || position >= kViewCount) {
    return;
  }
  // Set before the redraws below, which both read it.
  _tabController = position;
  _stack->setCurrentIndex(position);
  redrawHeader();
  // Gate settings are kept per view, so the bottom bar must be refilled on a change of view even
  // though no noise value has changed.
  redrawGate();
}

void InputOutputPage::mixFrequency() {
  OverlayHost* overlay = OverlayHost::of(this);
  if (overlay == nullptr) {
    return;
  }
  (new MixingDialog(_frequencyMix))->openOn(*overlay, /*dismissible=*/true);
}

void InputOutputPage::askForSlaveMode(bool on) {
  // Turning slave mode off takes effect at once. Turning it on needs the dialog's confirmation,
  // and without an overlay to ask on the request is dropped.
  if (!on) {
    _device.setBluetoothSlave(false);
    return;
  }
  OverlayHost* overlay = OverlayHost::of(this);
  if (overlay == nullptr) {
    return;
  }
  (new SlaveModeDialog())->openOn(*overlay, /*dismissible=*/true, [this](const QVariant& result) {
    if (DialogPanel::isTrue(result)) {
      _device.setBluetoothSlave(true);
    }
  });
}

void InputOutputPage::redrawHeader() {
  const bool versionOne = _device.protocolVersion() == 1;
  if (versionOne && _tabController == kMixing) {
    changeTab(kHighRoute);  // a version 1 processor has no mixing tab: none of its edits may go
    // changeTab has already called this method again with the new tab, and that inner call has
    // finished the header; going on would only repeat it.
    return;
  }
  for (int i = 0; i < kViewCount; ++i) {
    _viewButtons[i]->setChecked(i == _tabController);
    // With version 1 the mixing view cannot be selected and the separate MIXING button opens the
    // dialog instead. With any other version the view can be selected and that button has no
    // action.
    _viewButtons[i]->setEnabled(i != kMixing || !versionOne);
  }
  _mixingButton->setAction(versionOne ? std::function<void()>([this] { mixFrequency(); })
                                      : std::function<void()>());
}

void InputOutputPage::redrawSlave() { _slave->setChecked(_device.bluetoothSlave()); }

void InputOutputPage::redrawMaster() { _master->showValue(_volume.master()); }

void InputOutputPage::redrawGate() {
  // isOn gives a number, not a flag: 1 shows as checked, while 0 and negative values show as
  // unchecked.
  _gate->setChecked(_noise.isOn(_tabController) > 0);
  _threshold->showValue(_noise.value(_tabController));
  _time->showValue(_noise.time(_tabController));
  _standby->setChecked(_noise.standby(_tabController));
}

}  // namespace orlivo
