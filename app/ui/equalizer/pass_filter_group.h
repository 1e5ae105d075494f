#pragma once

#include <QWidget>
#include <functional>

#include "app/ui/bilingual.h"

namespace orlivo {

class FilterBox;
class SlopeDropDown;
class TextLabel;

// One crossover filter of the shown output in the equalizer page's bottom bar: its title ("HPF"
// or "LPF"), FREQUENCY with a FilterBox and SLOPE with the slope drop-down.
class PassFilterGroup : public QWidget {
  Q_OBJECT

 public:
  struct Edits {
    std::function<void(int frequencyHz)> onFrequency;
    std::function<void(int slope)> onSlope;
  };

  // `title` names the filter; `accessibleKind` ("High-pass") prefixes what its controls set.
  PassFilterGroup(BiText title, const BiText& accessibleKind, Edits edits,
                  QWidget* parent = nullptr);

  // Shows the filter's corner (Hz) and slope (dB per octave), each only where it differs.
  void showFilter(int frequencyHz, int slope);

  TextLabel* title() const { return _title; }
  FilterBox* frequencyBox() const { return _frequency; }
  SlopeDropDown* slopeDropDown() const { return _slope; }

 private:
  TextLabel* _title;
  FilterBox* _frequency;
  SlopeDropDown* _slope;
};

}  // namespace orlivo
