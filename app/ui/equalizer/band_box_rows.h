#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "app/store/mode_model.h"

namespace orlivo {

class Equalizer;
class FrequencyBox;
class GainBox;
class QValueBox;

// The three rows of band boxes under the equalizer chart: 36 gain boxes, 36 frequency boxes and
// 36 Q boxes, band 0 on the left, each showing that band of the shown output and enabled as the
// band is. The boxes are made once; a refresh writes only the boxes whose value differs, so a
// drag step touches the boxes of one band.
class BandBoxRows : public QWidget {
  Q_OBJECT

 public:
  struct Edits {
    std::function<void(int band, double gainDb)> onGain;
    std::function<void(int band, int frequencyHz)> onFrequency;
    std::function<void(int band, double q)> onQ;
  };

  BandBoxRows(const Equalizer& equalizer, const Edits& edits, QWidget* parent = nullptr);

  // Values and enabled flags of the shown output, where they differ from what the boxes show.
  void refresh();
  // The names assistive technology reads ("Band 3 gain, output 5") follow the shown output.
  void nameFor(int output);

  GainBox* gainBox(int band) const { return _gains.at(band); }
  FrequencyBox* frequencyBox(int band) const { return _frequencies.at(band); }
  QValueBox* qBox(int band) const { return _qs.at(band); }

 private:
  QWidget* makeRow(const std::vector<QWidget*>& boxes);
  // Tab and Left/Right go along a row of boxes (gain to gain), then to the next row.
  void chainFieldsByRow();

  const Equalizer& _equalizer;
  std::array<GainBox*, kBandCount> _gains{};
  std::array<FrequencyBox*, kBandCount> _frequencies{};
  std::array<QValueBox*, kBandCount> _qs{};
};

}  // namespace orlivo
