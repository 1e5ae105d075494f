// The equalizer chart on an offscreen image of 745 x 455: (a) one full paint (1024-point curve,
// 36 markers, anti-aliased) against a bare anti-aliased polyline through the same 1024 points,
// (b) one drag step (pointer event, model update, response update, repaint) against (a), and
// (c) a channel switch on the whole equalizer page (every box, the full response, the chart's
// paint) in the same units.
// CPU time is the whole process's: Qt hands parts of large image fills to worker threads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>

#include "app/filters/response_state.h"
#include "app/measure/measurement_overlays.h"
#include "app/model/cross_over.h"
#include "app/model/equalizer.h"
#include "app/platform/app_context.h"
#include "app/platform/manual_scheduler.h"
#include "app/platform/recording_communicator.h"
#include "app/store/data_center.h"
#include "app/ui/controls/frequency_box.h"
#include "app/ui/controls/gain_box.h"
#include "app/ui/controls/q_value_box.h"
#include "app/ui/equalizer/band_box_rows.h"
#include "app/ui/equalizer/curve_geometry.h"
#include "app/ui/equalizer/equalizer_curve.h"
#include "app/ui/equalizer/equalizer_page.h"
#include "app/ui/theme.h"
#include "bench/support/ratio_report.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

constexpr int kWidth = 745;
constexpr int kHeight = 455;

// A tuned output 0: every band in use with gains between -6 and +6 dB, a high pass and a low pass.
struct Session {
  Session() {
    context.emplace<Scheduler, ManualScheduler>();
    context.emplace<RecordingCommunicator>(context.get<CurrentTransport>());
    ModeModel& mode = the<DataCenter>().activeMode;
    for (int band = 0; band < kBandCount; ++band) {
      const int frequencyHz =
          static_cast<int>(std::lround(20.0 * std::pow(10.0, (band + 0.5) / 12)));
      mode.eqBands[0][band] = {1, 300 * (band % 5 - 2), frequencyHz, 14};
    }
    mode.crossOvers[0] = {80, -24, 8000, -12};
    // Output 5 differs in every band, so a switch between 0 and 5 changes every box.
    for (int band = 0; band < kBandCount; ++band) {
      const EqualizerModel& tuned = mode.eqBands[0][band];
      mode.eqBands[5][band] = {1, -tuned.gain + 25, tuned.frequency + 7, tuned.qValue + 3};
    }
    mode.crossOvers[5] = {120, -12, 6000, -24};
    the<ResponseState>().initFilters(the<DataCenter>().activeMode, 0);
    image.fill(Qt::transparent);
  }

  AppContext context;
  QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

std::unique_ptr<EqualizerCurve> makeCurve(EqualizerCurve::BandChange onChange) {
  auto curve = std::make_unique<EqualizerCurve>(the<Equalizer>(), the<CrossOver>(),
                                                the<ResponseState>(), std::move(onChange));
  curve->resize(kWidth, kHeight);
  return curve;
}

void BarePolyline(benchmark::State& state) {
  Session session;
  const QPolygonF points = EqualizerCurvePainter::curvePolygon(
      CurveGeometry(QSizeF(kWidth, kHeight)), the<ResponseState>().freqGainPairs());
  for (auto _ : state) {
    QPainter painter(&session.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::kAccent, 2));
    painter.drawPolyline(points);
  }
}
BENCHMARK(BarePolyline)->MeasureProcessCPUTime();

void ChartFullPaint(benchmark::State& state) {
  Session session;
  auto curve = makeCurve({});
  curve->render(&session.image);  // the backdrop is drawn once per size, as on screen
  for (auto _ : state) {
    curve->render(&session.image);
  }
}
BENCHMARK(ChartFullPaint)->MeasureProcessCPUTime();

// The same paint with a measurement loaded: the measured curve and the predicted result as two
// more anti-aliased 1024-point polylines, and the dashed target.
void loadMeasurement(EqualizerCurve& curve) {
  std::vector<MeasuredPoint> points;
  for (double f = 20.0; f <= 20001.0; f *= std::exp2(1.0 / 24.0)) {
    points.push_back({f, 85.0 + 3.0 * std::sin(std::log2(f) * 2.0)});
  }
  auto& overlays = AppContext::innermostForTests().get<MeasurementOverlays>();
  overlays.load(0, "bench.txt", points);
  overlays.setHouseTarget(0, HouseCurve{});
  curve.showOverlays(overlays);
}

void ChartFullPaintWithMeasurement(benchmark::State& state) {
  Session session;
  auto curve = makeCurve({});
  loadMeasurement(*curve);
  curve->render(&session.image);
  for (auto _ : state) {
    curve->render(&session.image);
  }
}
BENCHMARK(ChartFullPaintWithMeasurement)->MeasureProcessCPUTime();

// The same paint when the backdrop (background, grids, labels) must be drawn too: the first
// paint after a resize.
void ChartPaintAfterResize(benchmark::State& state) {
  Session session;
  auto curve = makeCurve({});
  int width = kWidth;
  for (auto _ : state) {
    width = width == kWidth ? kWidth - 1 : kWidth;
    curve->resize(width, kHeight);
    curve->render(&session.image);
  }
}
BENCHMARK(ChartPaintAfterResize)->MeasureProcessCPUTime();

// What the equalizer page does with each reported move of a drag.
void applyLikeThePage(int band, double gainDb, int frequencyHz, bool send) {
  Equalizer& equalizer = the<Equalizer>();
  const double roundedDb = std::clamp(std::round(gainDb / 0.25) * 0.25, -30.0, 10.0);
  const int limitedHz = std::clamp(frequencyHz, 20, 20000);
  equalizer.setGain(equalizer.editedChannels(), band, roundedDb, send);
  equalizer.setFrequency(equalizer.editedChannels(), band, limitedHz, send);
  equalizer.linkedSend();
  the<ResponseState>().changePeekFilter(band, limitedHz, roundedDb,
                                        the<Equalizer>().currentQValue(band));
}

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// Presses band 17's marker, then each iteration moves the pointer and repaints the chart.
void dragBand17(benchmark::State& state, EqualizerCurve& curve, QImage& image) {
  curve.render(&image);
  const QPointF start = curve.markers().at(17).centre;
  sendMouse(&curve, QEvent::MouseButtonPress, start, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    const QPointF at = start + QPointF(step % 40, -(step % 25));
    ++step;
    sendMouse(&curve, QEvent::MouseMove, at, Qt::LeftButton);
    curve.render(&image);
  }
  sendMouse(&curve, QEvent::MouseButtonRelease, start, Qt::NoButton);
}

void ChartDragStep(benchmark::State& state) {
  Session session;
  auto curve = makeCurve(applyLikeThePage);
  dragBand17(state, *curve, session.image);
}
BENCHMARK(ChartDragStep)->MeasureProcessCPUTime();

// A drag step with a measurement loaded: the predicted result follows with one add per point.
void ChartDragStepWithMeasurement(benchmark::State& state) {
  Session session;
  auto curve = makeCurve(applyLikeThePage);
  loadMeasurement(*curve);
  dragBand17(state, *curve, session.image);
}
BENCHMARK(ChartDragStepWithMeasurement)->MeasureProcessCPUTime();

// The equalizer page, 1280 pixels wide, its chart as large as in (a).
struct TunedPage : Session {
  TunedPage() {
    page = std::make_unique<EqualizerPage>(context);
    // The chart keeps the size of (a), so the figures compare.
    page->curve()->setFixedSize(kWidth, kHeight);
    page->resize(1280, 760);
    page->show();
    QCoreApplication::processEvents();
  }
  // The repaint a drag step of `band` causes: the chart, and with `withBoxes` the two fields it
  // changes (gain and frequency; the Q box keeps its text and is not repainted).
  void paint(int band, bool withBoxes) {
    page->curve()->render(&image);
    if (!withBoxes) {
      return;
    }
    BandBoxRows* boxes = page->bandBoxes();
    boxes->gainBox(band)->field()->render(&image);
    boxes->frequencyBox(band)->field()->render(&image);
  }

  std::unique_ptr<EqualizerPage> page;
};

// (b) on the real page: its own drag handling (rounding, limits, both models, the response, the
// refresh of every band box that differs) and the chart's repaint; with the repaint of the two
// changed fields as a second figure.
void pageDragStep(benchmark::State& state, bool withBoxes) {
  TunedPage tuned;
  EqualizerCurve* curve = tuned.page->curve();
  curve->render(&tuned.image);
  const CurveMarker marker = curve->markers().at(17);
  sendMouse(curve, QEvent::MouseButtonPress, marker.centre, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    const QPointF at = marker.centre + QPointF(step % 40, -(step % 25));
    ++step;
    sendMouse(curve, QEvent::MouseMove, at, Qt::LeftButton);
    tuned.paint(marker.band, withBoxes);
  }
  sendMouse(curve, QEvent::MouseButtonRelease, marker.centre, Qt::NoButton);
}

void PageDragStep(benchmark::State& state) { pageDragStep(state, false); }
BENCHMARK(PageDragStep)->MeasureProcessCPUTime();

void PageDragStepWithBoxes(benchmark::State& state) { pageDragStep(state, true); }
BENCHMARK(PageDragStepWithBoxes)->MeasureProcessCPUTime();

// (c) a channel switch: every box of the page, the full response and the chart's paint.
void PageChannelSwitch(benchmark::State& state) {
  TunedPage tuned;
  int output = 0;
  for (auto _ : state) {
    output = output == 0 ? 5 : 0;
    tuned.page->selectChannel(output);
    tuned.page->render(&tuned.image);
  }
}
BENCHMARK(PageChannelSwitch)->MeasureProcessCPUTime();

const bool kRegistered = [] {
  // Names as reported: process CPU time adds a suffix.
  const std::string suffix = "/process_time";
  bench::compareAgainst("ChartFullPaint" + suffix, "BarePolyline" + suffix);
  bench::compareAgainst("ChartPaintAfterResize" + suffix, "BarePolyline" + suffix);
  bench::compareAgainst("ChartDragStep" + suffix, "ChartFullPaint" + suffix);
  bench::compareAgainst("ChartFullPaintWithMeasurement" + suffix, "BarePolyline" + suffix);
  bench::compareAgainst("ChartFullPaintWithMeasurement" + suffix, "ChartFullPaint" + suffix);
  bench::compareAgainst("ChartDragStepWithMeasurement" + suffix, "ChartFullPaint" + suffix);
  bench::compareAgainst("PageDragStep" + suffix, "ChartFullPaint" + suffix);
  bench::compareAgainst("PageDragStepWithBoxes" + suffix, "ChartFullPaint" + suffix);
  bench::compareAgainst("PageChannelSwitch" + suffix, "ChartFullPaint" + suffix);
  return true;
}();

}  // namespace
}  // namespace orlivo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return orlivo::bench::runWithRatios(argc, argv);
}
