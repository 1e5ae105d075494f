#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/measure/measurement_overlays.h"
#include "app/platform/subscription.h"

namespace orlivo {

class DataCenter;

class AppContext;
class BandBoxRows;
class MeasurementBar;
class MeasurementOverlays;
class BroadcastReceiver;
class CrossOver;
class Device;
class Equalizer;
class EqualizerCurve;
class Mute;
class OverlayHost;
struct CopyOutcome;
class OutputStrip;
class PassFilterGroup;
class ResponseState;
class SuggestedEqualizer;
class Volume;

// The EQ/XOVER page: for the output it shows, the 36-band equalizer (the response chart and a
// gain, frequency and Q box per band) and the high-pass and low-pass filters; above them the
// strip that picks the output and gives every output its level, mute and solo. Every edit goes
// to the models (to the shown output, and to its pair partner when linked) and, for equalizer
// and crossover edits, to the response, so the chart follows at once.
//
// The widgets are made once. Model notifications update them in place, and only where a shown
// value differs: a drag step repaints the chart and the boxes of the dragged band.
class EqualizerPage : public QWidget {
  Q_OBJECT

 public:
  // Chart drags and typed gains are kept within these limits (dB, Hz), gains on quarter dB.
  static constexpr double kMinGainDb = -30.0;
  static constexpr double kMaxGainDb = 10.0;
  static constexpr double kGainStepDb = 0.25;
  static constexpr int kMinFrequencyHz = 20;
  static constexpr int kMaxFrequencyHz = 20000;
  static constexpr double kMinQ = 0.1;
  static constexpr double kMaxQ = 10.0;

  // Subscribes to "quill-topic-data-updated" and brings the response up to date.
  explicit EqualizerPage(AppContext& context, QWidget* parent = nullptr);

  // Shows and edits `output` (0..15): every box, the chart and the filters follow.
  void selectChannel(int output);

  OutputStrip* strip() const { return _strip; }
  EqualizerCurve* curve() const { return _curve; }
  BandBoxRows* bandBoxes() const { return _bands; }
  PassFilterGroup* highPass() const { return _highPass; }
  PassFilterGroup* lowPass() const { return _lowPass; }
  MeasurementBar* measurementBar() const { return _measurementBar; }

 private:
  void watchModels();
  void editGain(int band, double gainDb);
  void editFrequency(int band, int frequencyHz);
  void editQ(int band, double q);
  // The response of one band from the values the model holds for the shown output.
  void redrawBand(int band);
  // The chart's band change: rounded and limited, sent only when `send`.
  void dragBand(int band, double gainDb, int frequencyHz, bool send);
  void editHighFrequency(int frequencyHz);
  void editHighSlope(int slope);
  void editLowFrequency(int frequencyHz);
  void editLowSlope(int slope);
  void pressLinked(bool shownChecked);
  void openResetDialog();
  void resetShownOutputs();
  // "Copy settings to…" from the name tile of `from`.
  void openCopyDialog(int from);
  // After a copy: the chart follows, and a toast names the outputs that could not take it.
  void showCopied(const CopyOutcome& outcome, OverlayHost& overlay);
  // The active mode was replaced: the whole response and every control, once.
  void reloadData();
  void refreshFilters();
  // Measurements of the shown output: loading one (or a target) from a file the user chooses,
  // the overlay's settings, and the suggested equalizer with its preview, Apply and Cancel.
  void chooseMeasurement();
  void chooseTargetKind(MeasurementOverlays::TargetKind kind);
  // The points of a measurement file, or none after a toast that says why.
  std::optional<std::vector<MeasuredPoint>> readPointsOrToast(const QString& path);
  // The suggestion written, the chart follows it.
  void applySuggestion();
  void refreshMeasurementBar();

  Equalizer& _equalizer;
  CrossOver& _crossOver;
  Volume& _volume;
  Mute& _mute;
  Device& _device;
  ResponseState& _response;
  const DataCenter& _store;
  BroadcastReceiver& _topics;
  AppContext& _context;
  MeasurementOverlays& _overlays;
  SuggestedEqualizer& _suggested;
  OutputStrip* _strip;
  EqualizerCurve* _curve;
  BandBoxRows* _bands;
  PassFilterGroup* _highPass;
  PassFilterGroup* _lowPass;
  MeasurementBar* _measurementBar;
  // "quill-topic-data-updated", for as long as the page lives.
  Subscription _dataUpdated;
};

}  // namespace orlivo
