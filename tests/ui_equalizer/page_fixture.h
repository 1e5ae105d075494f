#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/device/device.h"
#include "app/filters/response_state.h"
#include "app/model/cross_over.h"
#include "app/model/equalizer.h"
#include "app/model/mute.h"
#include "app/model/volume.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/ui/equalizer/equalizer_page.h"
#include "app/ui/overlay_host.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo::testkit {

// The equalizer page as the home page shows it (1280 x 484 under the window's bars), in a window
// with its overlay for dialogs. Outputs 4 and 5 carry a few tuned bands that differ.
class PageTest : public UiTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 484;

  PageTest();
  ~PageTest() override;

  // Presses and releases the left button in the middle of `widget` (or at `point` in it).
  static void click(QWidget* widget);
  static void click(QWidget* widget, QPoint point);
  // The chart painted now, so its marker table describes the bands as they are.
  void paintChart();
  // Where the marker of `band` sits on the chart in its last paint.
  QPoint markerPoint(int band) const;
  // Codes (second byte) of the frames sent so far.
  std::vector<int> sentCodes() const;
  // Whether the tile of `output` is drawn as edited.
  bool tileEdited(int output) const;

  Equalizer& equalizer = the<Equalizer>();
  CrossOver& crossOver = the<CrossOver>();
  Volume& volume = the<Volume>();
  Mute& mute = the<Mute>();
  Device& device = the<Device>();
  DeviceState& deviceState = the<DeviceState>();
  ResponseState& response = the<ResponseState>();
  DataCenter& store = the<DataCenter>();
  std::unique_ptr<QWidget> window;
  EqualizerPage* page = nullptr;
  OverlayHost* overlay = nullptr;
};

}  // namespace orlivo::testkit
