#include "app/ui/input_output/mixing_dialog.h"

#include "app/model/frequency_mix.h"
#include "app/ui/controls/rich_slider.h"
#include "app/ui/controls/rounded_check_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"

namespace orlivo {

MixingDialog::MixingDialog(FrequencyMix& frequencyMix, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"MIXING", "混频"}, parent),
      _frequencyMix(frequencyMix),
      _onOff(new RoundedCheckButton(
          false, [this](bool on) { _frequencyMix.turn(on); }, this)),
      _front(new RichSlider(
          0, [this](double level) { _frequencyMix.setFront(level); }, {"front mix", "前声道混频"},
          this)),
      _rear(new RichSlider(
          0, [this](double level) { _frequencyMix.setRear(level); }, {"rear mix", "后声道混频"},
          this)) {
  setObjectName("MixingDialog");
  body()->addWidget(_onOff, 0, Qt::AlignHCenter);
  body()->addWidget(
      new TextLabel({"FL/FR", "FL/FR"}, theme::font(theme::kSliderCaptionPx), theme::kText, this));
  body()->addWidget(_front);
  body()->addWidget(
      new TextLabel({"RL/RR", "RL/RR"}, theme::font(theme::kSliderCaptionPx), theme::kText, this));
  body()->addWidget(_rear);
  body()->addStretch(1);
  watch(_frequencyMix, this, [this] { redraw(); });
  redraw();
}

void MixingDialog::redraw() {
  _onOff->setChecked(_frequencyMix.isOn());
  _onOff->update();
  // A level switched on from the mixing tab is stored as 255 ("not set"); the slider shows it at
  // its end, so its buttons never report a level outside 0..100.
  _front->setValue(_frequencyMix.front());
  _rear->setValue(_frequencyMix.rear());
}

}  // namespace orlivo
