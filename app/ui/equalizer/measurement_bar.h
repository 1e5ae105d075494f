#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "app/measure/measurement_overlays.h"
#include "app/measure/suggestion_input.h"

namespace orlivo {

class ChoiceDropDown;
class ClickButton;
class LevelDigitBox;
class TextLabel;

// The equalizer page's row for measurements of the shown output: "Load measurement…", and once
// one is loaded its offset, smoothing and target (flat, a house curve with its bass shelf and
// tilt, or a file), "Suggest EQ", and while a suggestion is previewed "Apply" and "Cancel" with
// the errors before and after; "Clear" goes back to the plain chart. It shows what the overlay
// holds and reports the user's wishes.
class MeasurementBar : public QWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> onLoad;
    std::function<void(double offsetDb)> onOffset;
    std::function<void(Smoothing smoothing)> onSmoothing;
    std::function<void(MeasurementOverlays::TargetKind kind)> onTargetKind;
    std::function<void(const HouseCurve& house)> onHouseCurve;
    std::function<void()> onSuggest;
    std::function<void()> onApply;
    std::function<void()> onCancel;
    std::function<void()> onClear;
  };

  explicit MeasurementBar(Actions actions, QWidget* parent = nullptr);

  // Shows the overlay of the shown output; none leaves only the load button. With `preview`, a
  // suggestion is previewed: Apply and Cancel with its figures instead of "Suggest EQ".
  void showOverlay(const MeasurementOverlays::Overlay* overlay,
                   const std::optional<SuggestionFigures>& preview = std::nullopt);

  ClickButton* loadButton() const { return _load; }
  LevelDigitBox* offsetBox() const { return _offset; }
  ChoiceDropDown* smoothingDropDown() const { return _smoothing; }
  ChoiceDropDown* targetDropDown() const { return _target; }
  LevelDigitBox* shelfBox() const { return _shelf; }
  LevelDigitBox* cornerBox() const { return _corner; }
  LevelDigitBox* tiltBox() const { return _tilt; }
  ClickButton* suggestButton() const { return _suggest; }
  ClickButton* applyButton() const { return _apply; }
  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* clearButton() const { return _clear; }
  TextLabel* status() const { return _status; }

 private:
  void reportHouseCurve(const HouseCurve& house);
  void showValues(const MeasurementOverlays::Overlay& overlay,
                  const std::optional<SuggestionFigures>& preview);

  Actions _actions;
  ClickButton* _load;
  QWidget* _measured;
  LevelDigitBox* _offset;
  ChoiceDropDown* _smoothing;
  ChoiceDropDown* _target;
  QWidget* _house;
  LevelDigitBox* _shelf;
  LevelDigitBox* _corner;
  LevelDigitBox* _tilt;
  ClickButton* _suggest;
  ClickButton* _apply;
  ClickButton* _cancel;
  TextLabel* _status;
  ClickButton* _clear;
};

}  // namespace orlivo
