/*
 * Connects one output's tile, level box and buttons to the Volume and Mute models. User input
 * writes to a model, and the controls take the result back through refreshLevel and refreshMute.
 * The column does not subscribe to the models, so its owner has to call these after a change.
 */
#include "app/ui/equalizer/output_column.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/model/mute.h"
#include "app/model/volume.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/equalizer/output_icon_button.h"
#include "app/ui/equalizer/output_tile.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

using output_icons::Symbol;

// The level field is narrower than the boxes elsewhere: sixteen columns share the strip.
constexpr int kLevelFieldWidth = 46;

// Outputs count from 0 in the models and from 1 on screen: output 0 gets the name "Level, output
// 1".
BiText namedFor(const char* en, const char* zh, int output) {
  const QString number = QString::number(output + 1);
  return {QString::fromUtf8(en) + number, QString::fromUtf8(zh) + number};
}

}  // namespace

// The level box takes its first value from the model here. The mute and solo presses invert the
// flag the model holds at that moment, not the look on screen, so a button that has yet to be
// refreshed still toggles correctly.
OutputColumn::OutputColumn(int output, Volume& volume, Mute& mute, Scheduler& scheduler,
                           std::function<void()> onSelect, QWidget* parent)
    : QWidget(parent),
      _output(output),
      _volumeModel(volume),
      _muteModel(mute),
      _tile(new OutputTile(std::move(onSelect), this)),
      _level(new LevelDigitBox(
          volume.output(output), kMinLevelDb, kMaxLevelDb, kLevelStepDb, 2, QStringLiteral("dB"),
          [this](double levelDb) { _volumeModel.setOutput(_output, levelDb); },
          namedFor("Level, output ", "电平，输出", output), this)),
      _mute(new OutputIconButton(
          {Symbol::kVolumeOff, theme::kIconDark, theme::kIconChip},
          {Symbol::kVolumeUp, theme::kText},
          [this] { _muteModel.set(_output, !_muteModel.get(_output)); }, this)),
      _solo(new OutputIconButton(
          {Symbol::kMusicNote, theme::kText},
          {Symbol::kMusicOff, theme::kIconDark, theme::kIconChip},
          [this] { _muteModel.setSolo(_output, !_muteModel.getSolo(_output)); }, this)) {
  setObjectName(QStringLiteral("OutputColumn%1").arg(output + 1));
  _level->field()->setFixedWidth(kLevelFieldWidth);
  _mute->setAccessibleName(namedFor("Mute, output ", "静音，输出", output));
  _solo->setAccessibleName(namedFor("Solo, output ", "独奏，输出", output));
  // This makes a mouse click on solo wait for the double-click interval before it toggles; mute
  // has no such action and toggles at once.
  _solo->setDoubleClickAction([this] { _muteModel.allPlay(); }, scheduler);

  auto* icons = new QHBoxLayout();
  icons->setContentsMargins(0, 0, 0, 0);
  icons->setSpacing(4);
  icons->addStretch(1);
  icons->addWidget(_mute);
  icons->addWidget(_solo);
  icons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  layout->addWidget(_tile);
  layout->addWidget(_level, 0, Qt::AlignHCenter);
  layout->addLayout(icons);
  // Both buttons are created with the "off" look, so the model's flags are applied before the
  // column is first shown.
  refreshMute();
}

void OutputColumn::showName(const QString& name, bool edited) {
  _tile->setName(name);
  _tile->setEdited(edited);
}

void OutputColumn::refreshLevel() { _level->showValue(_volumeModel.output(_output)); }

void OutputColumn::refreshMute() {
  _mute->setOn(_muteModel.get(_output));
  _solo->setOn(_muteModel.getSolo(_output));
}

}  // namespace orlivo
