#pragma once

#include <QStackedWidget>
#include <QWidget>
#include <array>

#include "app/ui/input_output/output_selection.h"

namespace orlivo {

class AppContext;
class CheckButton;
class ClickButton;
class Device;
class FrequencyMix;
class Noise;
class PageCheckBox;
class RouteView;
class Volume;
class WholeNumberDigitBox;

// The input/output page: a header choosing one of the four routing views (and, for processors of
// protocol version 1, the front/rear mixing dialog), the chosen view, and a bottom bar with the
// Bluetooth slave switch, the master volume and the noise gate of the view's input group. The page
// keeps only the choice of view; every control shows the models' values at each redraw.
class InputOutputPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kViewCount = 4;
  enum View { kHighRoute = 0, kLowRoute = 1, kDigitRoute = 2, kMixing = 3 };

  explicit InputOutputPage(AppContext& context, QWidget* parent = nullptr);
  ~InputOutputPage() override;

  // Switches to the routing view at `position` (0..3) and redraws the page.
  void changeTab(int position);
  int currentView() const { return _tabController; }
  // Opens the front/rear mixing dialog.
  void mixFrequency();

  RouteView* view(int position) const { return _views.at(position); }
  CheckButton* viewButton(int position) const { return _viewButtons.at(position); }
  ClickButton* mixingButton() const { return _mixingButton; }
  PageCheckBox* slaveBox() const { return _slave; }
  WholeNumberDigitBox* masterBox() const { return _master; }
  PageCheckBox* gateBox() const { return _gate; }
  WholeNumberDigitBox* thresholdBox() const { return _threshold; }
  WholeNumberDigitBox* timeBox() const { return _time; }
  PageCheckBox* standbyBox() const { return _standby; }
  OutputSelection& selection() { return _selection; }

 private:
  QWidget* makeHeader();
  QWidget* makeBottomBar();
  void askForSlaveMode(bool on);
  void redrawHeader();
  void redrawSlave();
  void redrawMaster();
  void redrawGate();

  Device& _device;
  Volume& _volume;
  Noise& _noise;
  FrequencyMix& _frequencyMix;
  OutputSelection _selection;
  // The routing view shown: 0 high-level, 1 low-level, 2 digital, 3 mixing.
  int _tabController = kHighRoute;
  std::array<CheckButton*, kViewCount> _viewButtons{};
  ClickButton* _mixingButton = nullptr;
  std::array<RouteView*, kViewCount> _views{};
  QStackedWidget* _stack;
  PageCheckBox* _slave = nullptr;
  WholeNumberDigitBox* _master = nullptr;
  PageCheckBox* _gate = nullptr;
  WholeNumberDigitBox* _threshold = nullptr;
  WholeNumberDigitBox* _time = nullptr;
  PageCheckBox* _standby = nullptr;
};

}  // namespace orlivo
