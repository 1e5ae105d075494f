/*
 * Builds the equalizer page's top strip and keeps it in step with the models. The constructor
 * makes the three buttons, one OutputColumn per output and the keyboard order, then fills in
 * channels and levels. Presses leave through the callbacks in Actions and change nothing shown
 * here. The display changes when the owner calls refreshChannels(), refreshLevels() or
 * refreshMutes(), which pass over the columns. The models are held or handed on by reference, so
 * they must outlive the strip.
 */
#include "app/ui/equalizer/output_strip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/device/device.h"
#include "app/model/equalizer.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/equalizer/output_column.h"
#include "app/ui/equalizer/output_icon_button.h"
#include "app/ui/equalizer/output_tile.h"
#include "app/ui/tab_order.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

// The three buttons share the height of an output column.
const QMargins kCompactPadding(10, 4, 10, 4);

}  // namespace

// The button callbacks are set up before the columns exist, so the LINKED handler reads _linked
// through `this` at press time and not during construction.
OutputStrip::OutputStrip(Equalizer& equalizer, const Device& device, Volume& volume, Mute& mute,
                         Scheduler& scheduler, Actions actions, QWidget* parent)
    : QWidget(parent),
      _equalizer(equalizer),
      _device(device),
      _linked(new CheckButton(
          false,
          [this, onPressed = actions.onLinkedPressed](bool /*wished*/) {
            // The callback gets the state the button shows, not the wished one. The shown state is
            // set from the model in refreshChannels().
            if (onPressed) {
              onPressed(_linked->isChecked());
            }
          },
          {"LINKED", "联动"},
          CheckButtonStyle{.padding = kCompactPadding, .font = theme::buttonFont()}, this)),
      _volume(new ClickButton({"VOLUME", "音量"}, nullptr, this)),
      _reset(new ClickButton({"RESET", "复位"}, std::move(actions.onReset), this)) {
  setObjectName(QStringLiteral("OutputStrip"));
  _linked->setObjectName(QStringLiteral("EqLinked"));
  _volume->setObjectName(QStringLiteral("EqVolume"));
  _reset->setObjectName(QStringLiteral("EqReset"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  layout->addWidget(makeButtonColumn());
  for (int output = 0; output < kOutputCount; ++output) {
    // Each column's callback carries its own copy of onSelect and its output number, because
    // `actions` ends with the constructor. onSelect is called without a test, so it must be set.
    _columns[output] = new OutputColumn(
        output, volume, mute, scheduler,
        [onSelect = actions.onSelect, output] { onSelect(output); }, this);
    layout->addWidget(_columns[output], 1);
  }
  // Needs every entry of _columns filled, since it asks each column for its tile, level field and
  // icons.
  chainColumnsByRow();
  refreshChannels();
  refreshLevels();
}

// Collects the widgets by kind and joins them row by row. With 16 outputs the chain holds 1 + 16
// tiles, 1 + 16 levels and 1 + 32 icons, 67 widgets in all; mute and solo of one output stay next
// to each other.
void OutputStrip::chainColumnsByRow() {
  std::vector<QWidget*> tiles;
  std::vector<QWidget*> levels;
  std::vector<QWidget*> icons;
  for (OutputColumn* column : _columns) {
    tiles.push_back(column->tile());
    levels.push_back(column->levelBox()->field());
    icons.push_back(column->muteButton());
    icons.push_back(column->soloButton());
  }
  // Each row starts with its button on the left: LINKED before the tiles, the idle VOLUME before
  // the levels, RESET before the mute and solo icons.
  std::vector<QWidget*> rows{_linked};
  rows.insert(rows.end(), tiles.begin(), tiles.end());
  rows.push_back(_volume);
  rows.insert(rows.end(), levels.begin(), levels.end());
  rows.push_back(_reset);
  rows.insert(rows.end(), icons.begin(), icons.end());
  chainTabOrder(rows);
}

QWidget* OutputStrip::makeButtonColumn() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  for (ClickButton* button : {_volume, _reset}) {
    button->setPadding(kCompactPadding);
    button->setLabelFont(theme::buttonFont());
  }
  // The buttons were created as children of the strip, so they move to the column widget here,
  // which then owns them.
  for (QWidget* button : std::initializer_list<QWidget*>{_linked, _volume, _reset}) {
    button->setParent(column);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(button);
  }
  return column;
}

void OutputStrip::refreshChannels() {
  const OutputList edited = _equalizer.editedChannels();
  for (OutputColumn* column : _columns) {
    const int output = column->output();
    // With outputs 0 and 1 in the edited list, columns 0 and 1 are highlighted and the others are
    // dimmed.
    const bool isEdited = std::find(edited.begin(), edited.end(), output) != edited.end();
    column->showName(QString::fromStdString(_device.outputName(output)), isEdited);
  }
  _linked->setChecked(_equalizer.linkActive());
}

void OutputStrip::refreshLevels() {
  for (OutputColumn* column : _columns) {
    column->refreshLevel();
  }
}

void OutputStrip::refreshMutes() {
  for (OutputColumn* column : _columns) {
    column->refreshMute();
  }
}

}  // namespace orlivo
