#pragma once

#include <QWidget>
#include <functional>

namespace orlivo {

class LevelDigitBox;
class Mute;
class Scheduler;
class OutputIconButton;
class OutputTile;
class Volume;

// One output's column in the equalizer page's channel strip: its name tile (pressing it shows the
// output on the page), its output level, and its mute and solo buttons (a double click on solo
// lets every output play). Level, mute and solo act on this output alone, whatever is linked.
class OutputColumn : public QWidget {
  Q_OBJECT

 public:
  // Output levels are edited in dB within this range, in quarter-dB steps.
  static constexpr double kMinLevelDb = -20.0;
  static constexpr double kMaxLevelDb = 20.0;
  static constexpr double kLevelStepDb = 0.25;

  // `scheduler` delays a click on solo by the double-click interval (see OutputIconButton).
  OutputColumn(int output, Volume& volume, Mute& mute, Scheduler& scheduler,
               std::function<void()> onSelect, QWidget* parent = nullptr);

  // Shows the output's name and whether edits go to it.
  void showName(const QString& name, bool edited);
  // Shows the level of the Volume model, only where it differs from what is shown.
  void refreshLevel();
  // Shows the mute and solo flags of the Mute model.
  void refreshMute();

  int output() const { return _output; }
  OutputTile* tile() const { return _tile; }
  LevelDigitBox* levelBox() const { return _level; }
  OutputIconButton* muteButton() const { return _mute; }
  OutputIconButton* soloButton() const { return _solo; }

 private:
  int _output;
  Volume& _volumeModel;
  Mute& _muteModel;
  OutputTile* _tile;
  LevelDigitBox* _level;
  OutputIconButton* _mute;
  OutputIconButton* _solo;
};

}  // namespace orlivo
