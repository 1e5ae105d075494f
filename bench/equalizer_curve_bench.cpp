// The equalizer chart on an offscreen image of 745 x 455: (a) one full paint (1024-point curve,
// 36 markers, anti-aliased) against a bare anti-aliased polyline through the same 1024 points,
// and (b) one drag step (pointer event, model update, response update, repaint) against (a).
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
#include "app/model/cross_over.h"
#include "app/model/equalizer.h"
#include "app/platform/app_context.h"
#include "app/platform/manual_scheduler.h"
#include "app/platform/recording_communicator.h"
#include "app/store/data_center.h"
#include "app/ui/equalizer/curve_geometry.h"
#include "app/ui/equalizer/equalizer_curve.h"
#include "app/ui/theme.h"
#include "bench/support/ratio_report.h"

namespace orlivo {
namespace {

constexpr int kWidth = 745;
constexpr int kHeight = 455;

// A tuned output 0: every band in use with gains between -6 and +6 dB, a high pass and a low pass.
struct Session {
  Session() {
    context.emplace<Scheduler, ManualScheduler>();
    context.emplace<RecordingCommunicator>();
    ModeModel& mode = DataCenter::instance().activeMode;
    for (int band = 0; band < kBandCount; ++band) {
      const int frequencyHz =
          static_cast<int>(std::lround(20.0 * std::pow(10.0, (band + 0.5) / 12)));
      mode.eqBands[0][band] = {1, 300 * (band % 5 - 2), frequencyHz, 14};
    }
    mode.crossOvers[0] = {80, -24, 8000, -12};
    ResponseState::instance().initFilters(0);
    image.fill(Qt::transparent);
  }

  AppContext context;
  QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

std::unique_ptr<EqualizerCurve> makeCurve(EqualizerCurve::BandChange onChange) {
  auto curve = std::make_unique<EqualizerCurve>(Equalizer::instance(), CrossOver::instance(),
                                                ResponseState::instance(), std::move(onChange));
  curve->resize(kWidth, kHeight);
  return curve;
}

void BarePolyline(benchmark::State& state) {
  Session session;
  const QPolygonF points = EqualizerCurvePainter::curvePolygon(
      CurveGeometry(QSizeF(kWidth, kHeight)), ResponseState::instance().freqGainPairs());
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
  Equalizer& equalizer = Equalizer::instance();
  const double roundedDb = std::clamp(std::round(gainDb / 0.25) * 0.25, -30.0, 10.0);
  const int limitedHz = std::clamp(frequencyHz, 20, 20000);
  equalizer.setGain(equalizer.editedChannels(), band, roundedDb, send);
  equalizer.setFrequency(equalizer.editedChannels(), band, limitedHz, send);
  equalizer.linkedSend();
  ResponseState::instance().changePeekFilter(band, limitedHz, roundedDb,
                                             Equalizer::currentQValue(band));
}

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

void ChartDragStep(benchmark::State& state) {
  Session session;
  auto curve = makeCurve(applyLikeThePage);
  curve->render(&session.image);
  const QPointF start = curve->markers().at(17).centre;
  sendMouse(curve.get(), QEvent::MouseButtonPress, start, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    const QPointF at = start + QPointF(step % 40, -(step % 25));
    ++step;
    sendMouse(curve.get(), QEvent::MouseMove, at, Qt::LeftButton);
    curve->render(&session.image);
  }
  sendMouse(curve.get(), QEvent::MouseButtonRelease, start, Qt::NoButton);
}
BENCHMARK(ChartDragStep)->MeasureProcessCPUTime();

const bool kRegistered = [] {
  // Names as reported: process CPU time adds a suffix.
  const std::string suffix = "/process_time";
  bench::compareAgainst("ChartFullPaint" + suffix, "BarePolyline" + suffix);
  bench::compareAgainst("ChartPaintAfterResize" + suffix, "BarePolyline" + suffix);
  bench::compareAgainst("ChartDragStep" + suffix, "ChartFullPaint" + suffix);
  return true;
}();

}  // namespace
}  // namespace orlivo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return orlivo::bench::runWithRatios(argc, argv);
}
