/*
 * Lays out a row of measurement controls and keeps it in step with the overlay the caller passes
 * in. User edits leave through the callbacks in Actions, and values come back through showOverlay,
 * so the bar holds no state of the overlay beyond what its controls display. The three house curve
 * boxes report together as one HouseCurve, whichever of them was edited. Visibility is nested:
 * hiding the measured part also hides the house curve boxes inside it.
 */
#include "app/ui/equalizer/measurement_bar.h"

#include <QHBoxLayout>
#include <cmath>

#include "app/ui/bilingual.h"
#include "app/ui/controls/choice_drop_down.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

using TargetKind = MeasurementOverlays::TargetKind;

TextLabel* caption(BiText text, QWidget* parent) {
  return new TextLabel(std::move(text), theme::font(theme::kSmallPx, QFont::Light), theme::kText,
                       parent);
}

QHBoxLayout* row(QWidget* owner) {
  auto* layout = new QHBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  return layout;
}

// Each choice carries its enumerator as an int. The drop-down's callback casts that int back, and
// showValues selects an entry by the same int.
std::vector<ChoiceDropDown::Choice> smoothingChoices() {
  return {{{"No smoothing", "不平滑"}, static_cast<int>(Smoothing::kNone)},
          {{"1/3 octave", "1/3 倍频程"}, static_cast<int>(Smoothing::kThird)},
          {{"1/6 octave", "1/6 倍频程"}, static_cast<int>(Smoothing::kSixth)},
          {{"1/12 octave", "1/12 倍频程"}, static_cast<int>(Smoothing::kTwelfth)}};
}

std::vector<ChoiceDropDown::Choice> targetChoices() {
  return {{{"Flat", "平直"}, static_cast<int>(TargetKind::kFlat)},
          {{"House curve", "室内曲线"}, static_cast<int>(TargetKind::kHouse)},
          {{"Target file…", "目标文件…"}, static_cast<int>(TargetKind::kFile)}};
}

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

void showNumber(LevelDigitBox* box, double value) {
  if (std::abs(box->value() - value) > 1e-9) {
    box->setValue(value);
  }
}

}  // namespace

// Members are initialised in the header's declaration order. _actions must come first, because the
// controls copy their callbacks out of it after the parameter has been moved from; _measured and
// _house must precede the controls they parent.
MeasurementBar::MeasurementBar(Actions actions, QWidget* parent)
    : QWidget(parent),
      _actions(std::move(actions)),
      _load(new ClickButton({"Load measurement…", "加载测量…"}, _actions.onLoad, this)),
      _measured(new QWidget(this)),
      _offset(new LevelDigitBox(0, -MeasurementOverlays::kMaxOffsetDb,
                                MeasurementOverlays::kMaxOffsetDb, 0.5, 1, "dB", _actions.onOffset,
                                {"Measurement offset", "测量偏移"}, _measured)),
      _smoothing(new ChoiceDropDown(
          smoothingChoices(),
          [this](int value) {
            if (_actions.onSmoothing) {
              _actions.onSmoothing(static_cast<Smoothing>(value));
            }
          },
          {"Smoothing", "平滑"}, _measured)),
      _target(new ChoiceDropDown(
          targetChoices(),
          [this](int value) {
            if (_actions.onTargetKind) {
              _actions.onTargetKind(static_cast<TargetKind>(value));
            }
          },
          {"Target curve", "目标曲线"}, _measured)),
      _house(new QWidget(_measured)),
      _shelf(new LevelDigitBox(
          HouseCurve{}.bassShelfDb, 0, 15, 0.5, 1, "dB",
          [this](double db) {
            // The edited value comes in as the argument and the other two are read from their
            // boxes, in the order shelf, corner, tilt. _corner and _tilt are created after this
            // lambda, so it must not run before they exist.
            reportHouseCurve({db, _corner->value(), _tilt->value()});
          },
          {"Bass shelf gain", "低音搁架增益"}, _house)),
      _corner(new LevelDigitBox(
          HouseCurve{}.bassCornerHz, 20, 500, 1, 0, "Hz",
          [this](double hz) {
            reportHouseCurve({_shelf->value(), hz, _tilt->value()});
          },
          {"Bass shelf corner", "低音搁架转折频率"}, _house)),
      _tilt(new LevelDigitBox(
          HouseCurve{}.tiltDbPerDecade, -10, 10, 0.5, 1, "dB/dec",
          [this](double db) {
            reportHouseCurve({_shelf->value(), _corner->value(), db});
          },
          {"Treble tilt per decade", "高音每十倍频倾斜"}, _house)),
      _suggest(new ClickButton({"Suggest EQ", "建议均衡"}, _actions.onSuggest, _measured)),
      _apply(new ClickButton({"Apply", "应用"}, _actions.onApply, _measured)),
      _cancel(new ClickButton({"Cancel", "取消"}, _actions.onCancel, _measured)),
      _status(new TextLabel({}, theme::font(theme::kSmallPx), theme::kChartPredicted, _measured)),
      _clear(new ClickButton({"Clear", "清除"}, _actions.onClear, _measured)) {
  setObjectName(QStringLiteral("MeasurementBar"));
  _offset->setToolTip(tr2("Measurement offset", "测量偏移"));
  QHBoxLayout* house = row(_house);
  house->addWidget(caption({"BASS", "低音"}, _house));
  house->addWidget(_shelf);
  house->addWidget(caption({"@", "@"}, _house));
  house->addWidget(_corner);
  house->addWidget(caption({"TILT", "倾斜"}, _house));
  house->addWidget(_tilt);
  QHBoxLayout* measured = row(_measured);
  measured->addWidget(_offset);
  measured->addWidget(_smoothing);
  measured->addWidget(_target);
  measured->addWidget(_house);
  measured->addSpacing(6);
  measured->addWidget(_suggest);
  measured->addWidget(_apply);
  measured->addWidget(_cancel);
  measured->addWidget(_status);
  // The stretch takes the spare width and pushes Clear to the right edge; it has room to do so
  // because _measured itself is added to the outer row with a stretch of 1.
  measured->addStretch(1);
  measured->addWidget(_clear);
  QHBoxLayout* layout = row(this);
  layout->addWidget(_load);
  layout->addWidget(_measured, 1);
  // Starts without an overlay, which leaves the load button alone in the row.
  showOverlay(nullptr);
}

// Without an overlay the preview is ignored and the hidden controls keep their earlier values. The
// overlay is read only during the call and its pointer is not kept.
void MeasurementBar::showOverlay(const MeasurementOverlays::Overlay* overlay,
                                 const std::optional<SuggestionFigures>& preview) {
  _measured->setVisible(overlay != nullptr);
  _load->setToolTip(overlay != nullptr ? QString::fromStdString(overlay->name) : QString());
  if (overlay != nullptr) {
    showValues(*overlay, preview);
  }
}

void MeasurementBar::showValues(const MeasurementOverlays::Overlay& overlay,
                                const std::optional<SuggestionFigures>& preview) {
  showNumber(_offset, overlay.offsetDb);
  _smoothing->showValue(static_cast<int>(overlay.smoothing));
  _target->showValue(static_cast<int>(overlay.targetKind));
  // The house curve boxes are filled below even while hidden: they then show the overlay's values
  // as soon as the target becomes a house curve, and an edit of one box reports the current values
  // of the other two.
  _house->setVisible(overlay.targetKind == TargetKind::kHouse);
  showNumber(_shelf, overlay.house.bassShelfDb);
  showNumber(_corner, overlay.house.bassCornerHz);
  showNumber(_tilt, overlay.house.tiltDbPerDecade);
  // Suggest EQ gives way to Apply, Cancel and the figures, so the two groups are never shown
  // together.
  const bool previewing = preview.has_value();
  _suggest->setVisible(!previewing);
  _apply->setVisible(previewing);
  _cancel->setVisible(previewing);
  _status->setVisible(previewing);
  // The figures may only be read when a preview exists. Errors of 4.26 and 1.53 with 12 bands give
  // "RMS 4.3 → 1.5 dB, 12 bands".
  if (previewing) {
    const QString errors =
        oneDecimal(preview->rmsBeforeDb) + " → " + oneDecimal(preview->rmsAfterDb);
    const QString bands = QString::number(preview->bandsUsed);
    _status->setText({"RMS " + errors + " dB, " + bands + " bands",
                      "均方根 " + errors + " dB，" + bands + " 段"});
  }
}

void MeasurementBar::reportHouseCurve(const HouseCurve& house) {
  if (_actions.onHouseCurve) {
    _actions.onHouseCurve(house);
  }
}

}  // namespace orlivo
