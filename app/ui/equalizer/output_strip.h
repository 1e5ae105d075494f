#pragma once

#include <QWidget>
#include <array>
#include <functional>

namespace orlivo {

class CheckButton;
class ClickButton;
class Device;
class Equalizer;
class Mute;
class OutputColumn;
class Scheduler;
class Volume;

// The top of the equalizer page: LINKED, VOLUME and RESET in a column on the left, then one
// column per output (name tile, level, mute, solo), spaced evenly.
class OutputStrip : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kOutputCount = 16;

  struct Actions {
    // The LINKED button was pressed while showing `shownChecked`.
    std::function<void(bool shownChecked)> onLinkedPressed;
    std::function<void()> onReset;
    // A name tile was pressed.
    std::function<void(int output)> onSelect;
  };

  OutputStrip(Equalizer& equalizer, const Device& device, Volume& volume, Mute& mute,
              Scheduler& scheduler, Actions actions, QWidget* parent = nullptr);

  // Names, the edited channels' highlight and the LINKED state, from the models.
  void refreshChannels();
  void refreshLevels();
  void refreshMutes();

  CheckButton* linkedButton() const { return _linked; }
  ClickButton* volumeButton() const { return _volume; }
  ClickButton* resetButton() const { return _reset; }
  OutputColumn* column(int output) const { return _columns.at(output); }

 private:
  QWidget* makeButtonColumn();
  // Tab and Left/Right go along the row of tiles, of levels, then of mute and solo buttons.
  void chainColumnsByRow();

  Equalizer& _equalizer;
  const Device& _device;
  CheckButton* _linked;
  ClickButton* _volume;
  ClickButton* _reset;
  std::array<OutputColumn*, kOutputCount> _columns{};
};

}  // namespace orlivo
