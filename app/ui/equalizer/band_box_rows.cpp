/*
 * Lays out an editable box for each band's gain, frequency and Q, and passes edited values on
 * through the Edits callbacks without storing them. The constructor makes the boxes from the
 * model's current channel, puts them into rows, chains the tab order and sets the names. Later
 * changes of the model show after refresh, which reads it again. That leaves the names alone, so a
 * switch of the shown output needs nameFor as well.
 */
#include "app/ui/equalizer/band_box_rows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/model/equalizer.h"
#include "app/ui/controls/frequency_box.h"
#include "app/ui/controls/gain_box.h"
#include "app/ui/controls/q_value_box.h"
#include "app/ui/tab_order.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

// Thirty-six boxes share the page's width: a smaller text, no inner margins, and fields that
// take the width their row gives them.
constexpr int kBoxSpacing = 1;
constexpr int kBoxTextPx = 10;

void compact(NumericBox* box) {
  NumericField* field = box->field();
  field->setFont(theme::font(kBoxTextPx));
  field->setTextMargins(0, 0, 0, 0);
  field->setAlignment(Qt::AlignCenter);
  // A field's own minimum fits a few average characters; these texts are at most "-30.00" and
  // "20000", which fit in the width 1280 pixels leave each box.
  field->setMinimumWidth(1);
  // QWIDGETSIZE_MAX is Qt's value for no limit, so the field can grow with its row.
  field->setMaximumWidth(QWIDGETSIZE_MAX);
  // The width follows the layout, while the height stays at the size hint.
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  box->setMinimumWidth(1);
}

// Writes the box only when the value or the enabled state differs, so a box that shows the
// model's value already is neither repainted nor has its text reset.
void showBand(NumericBox* box, double value, bool enabled) {
  box->showValue(value);
  if (box->isEnabled() != enabled) {
    box->setBoxEnabled(enabled);
  }
}

BiText bandName(int band, int output, const char* en, const char* zh) {
  const QString b = QString::number(band + 1);
  const QString o = QString::number(output + 1);
  return {"Band " + b + " " + QString::fromUtf8(en) + ", output " + o,
          "输出" + o + " 第" + b + "段" + QString::fromUtf8(zh)};
}

}  // namespace

BandBoxRows::BandBoxRows(const Equalizer& equalizer, const Edits& edits, QWidget* parent)
    : QWidget(parent), _equalizer(equalizer) {
  setObjectName(QStringLiteral("BandBoxRows"));
  const int output = equalizer.currentChannel();
  for (int band = 0; band < kBandCount; ++band) {
    const bool enabled = equalizer.enabled(band);
    // The callback is copied out of edits, so the caller's Edits may be a temporary; band is
    // captured by value, since the loop variable changes. The empty names are filled in by nameFor
    // below.
    _gains[band] = new GainBox(
        equalizer.gainDb(output, band), enabled,
        [onGain = edits.onGain, band](double gainDb) { onGain(band, gainDb); }, {}, this);
    _frequencies[band] = new FrequencyBox(
        equalizer.frequencyHz(output, band), enabled,
        [onFrequency = edits.onFrequency, band](int hz) { onFrequency(band, hz); }, {}, this);
    _qs[band] = new QValueBox(
        equalizer.qValue(output, band), enabled,
        [onQ = edits.onQ, band](double q) { onQ(band, q); }, {}, this);
    // The list names the base class because the three boxes have different types, from which no
    // common one could be deduced.
    for (NumericBox* box :
         std::initializer_list<NumericBox*>{_gains[band], _frequencies[band], _qs[band]}) {
      compact(box);
    }
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(makeRow(std::vector<QWidget*>(_gains.begin(), _gains.end())));
  layout->addWidget(makeRow(std::vector<QWidget*>(_frequencies.begin(), _frequencies.end())));
  layout->addWidget(makeRow(std::vector<QWidget*>(_qs.begin(), _qs.end())));
  // The boxes are made band by band, so Qt's default focus order would run through gain, frequency
  // and Q of one band; this puts it in row order.
  chainFieldsByRow();
  nameFor(output);
}

void BandBoxRows::chainFieldsByRow() {
  std::vector<QWidget*> fields;
  const auto addRow = [&fields](const auto& row) {
    for (NumericBox* box : row) {
      fields.push_back(box->field());
    }
  };
  addRow(_gains);
  addRow(_frequencies);
  addRow(_qs);
  chainTabOrder(fields);
}

QWidget* BandBoxRows::makeRow(const std::vector<QWidget*>& boxes) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kBoxSpacing);
  for (QWidget* box : boxes) {
    box->setParent(row);
    // Equal stretch over equal counts keeps a band's gain, frequency and Q boxes in one column.
    layout->addWidget(box, 1);
  }
  return row;
}

void BandBoxRows::refresh() {
  const int output = _equalizer.currentChannel();
  for (int band = 0; band < kBandCount; ++band) {
    const bool enabled = _equalizer.enabled(band);
    showBand(_gains[band], _equalizer.gainDb(output, band), enabled);
    showBand(_frequencies[band], _equalizer.frequencyHz(output, band), enabled);
    showBand(_qs[band], _equalizer.qValue(output, band), enabled);
  }
}

// The name goes on the field, the widget in the tab order, and not on the box around it. For band
// 0 and output 11 the Q field reads "Band 1 Q, output 12".
void BandBoxRows::nameFor(int output) {
  for (int band = 0; band < kBandCount; ++band) {
    _gains[band]->field()->setAccessibleName(bandName(band, output, "gain", "增益"));
    _frequencies[band]->field()->setAccessibleName(bandName(band, output, "frequency", "频率"));
    _qs[band]->field()->setAccessibleName(bandName(band, output, "Q", "Q值"));
  }
}

}  // namespace orlivo
