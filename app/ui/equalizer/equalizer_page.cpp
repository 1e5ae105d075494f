/*
 * Connects the controls of the equalizer page to the models behind them. An edit is written to the
 * outputs the equalizer names as edited, and the response state is then given the changed filter
 * of the shown output, from which the chart draws. Changes in the models come back through watches
 * that refresh the boxes, tiles and filter groups. When the shown output or many values change at
 * once, the response is rebuilt from the store instead of filter by filter. Dialogs and file
 * choosers finish later through callbacks.
 */
#include "app/ui/equalizer/equalizer_page.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/device/device.h"
#include "app/filters/response_state.h"
#include "app/measure/measurement_reader.h"
#include "app/model/cross_over.h"
#include "app/model/equalizer.h"
#include "app/model/mute.h"
#include "app/model/suggested_equalizer.h"
#include "app/model/volume.h"
#include "app/platform/app_context.h"
#include "app/platform/scheduler.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/bilingual.h"
#include "app/ui/equalizer/band_box_rows.h"
#include "app/ui/equalizer/copy_settings_dialog.h"
#include "app/ui/equalizer/equalizer_curve.h"
#include "app/ui/equalizer/equalizer_reset_dialog.h"
#include "app/ui/equalizer/measurement_bar.h"
#include "app/ui/equalizer/output_column.h"
#include "app/ui/equalizer/output_strip.h"
#include "app/ui/equalizer/output_tile.h"
#include "app/ui/equalizer/pass_filter_group.h"
#include "app/ui/home/file_chooser.h"
#include "app/ui/home/qt_file_chooser.h"
#include "app/ui/overlay_host.h"
#include "app/ui/watch.h"
#include "app/ui/when_shown.h"

namespace orlivo {

namespace {

// The names by which changePassFilter is told which of the two pass filters to replace.
constexpr const char* kHigh = "high";
constexpr const char* kLow = "low";

}  // namespace

// The widgets are built from the model references, so those members must be declared before the
// widgets: members are initialised in order of declaration. The chart reports values without
// limits, so its Q is clamped here and its drags in dragBand, while the band boxes' values are
// passed on as they come.
EqualizerPage::EqualizerPage(AppContext& context, QWidget* parent)
    : QWidget(parent),
      _equalizer(context.get<Equalizer>()),
      _crossOver(context.get<CrossOver>()),
      _volume(context.get<Volume>()),
      _mute(context.get<Mute>()),
      _device(context.get<Device>()),
      _response(context.get<ResponseState>()),
      _store(context.get<DataCenter>()),
      _topics(context.get<BroadcastReceiver>()),
      _context(context),
      _overlays(context.get<MeasurementOverlays>()),
      _suggested(context.get<SuggestedEqualizer>()),
      _strip(new OutputStrip(_equalizer, _device, _volume, _mute, context.get<Scheduler>(),
                             {.onLinkedPressed = [this](bool shown) { pressLinked(shown); },
                              .onReset = [this] { openResetDialog(); },
                              .onSelect = [this](int output) { selectChannel(output); }},
                             this)),
      _curve(new EqualizerCurve(
          _equalizer, _crossOver, _response,
          [this](int band, double gainDb, int frequencyHz, bool send) {
            dragBand(band, gainDb, frequencyHz, send);
          },
          [this](int band, double q) { editQ(band, std::clamp(q, kMinQ, kMaxQ)); }, this)),
      _bands(new BandBoxRows(
          _equalizer,
          {.onGain = [this](int band, double gainDb) { editGain(band, gainDb); },
           .onFrequency = [this](int band, int frequencyHz) { editFrequency(band, frequencyHz); },
           .onQ = [this](int band, double q) { editQ(band, q); }},
          this)),
      _highPass(new PassFilterGroup({"HPF", "高通滤波器"}, {"High-pass", "高通"},
                                    {.onFrequency = [this](int hz) { editHighFrequency(hz); },
                                     .onSlope = [this](int slope) { editHighSlope(slope); }},
                                    this)),
      _lowPass(new PassFilterGroup({"LPF", "低通滤波器"}, {"Low-pass", "低通"},
                                   {.onFrequency = [this](int hz) { editLowFrequency(hz); },
                                    .onSlope = [this](int slope) { editLowSlope(slope); }},
                                   this)),
      _measurementBar(new MeasurementBar(
          {.onLoad = [this] { chooseMeasurement(); },
           .onOffset = [this](double db) { _overlays.setOffset(_equalizer.currentChannel(), db); },
           .onSmoothing =
               [this](Smoothing smoothing) {
                 // The output is looked up when the setting changes, not when the bar is built, so
                 // one bar serves whichever output is shown.
                 _overlays.setSmoothing(_equalizer.currentChannel(), smoothing);
               },
           .onTargetKind = [this](MeasurementOverlays::TargetKind kind) { chooseTargetKind(kind); },
           .onHouseCurve =
               [this](const HouseCurve& house) {
                 _overlays.setHouseTarget(_equalizer.currentChannel(), house);
               },
           .onSuggest = [this] { _suggested.suggest(); },
           .onApply = [this] { applySuggestion(); },
           .onCancel = [this] { _suggested.cancel(); },
           .onClear = [this] { _overlays.clear(_equalizer.currentChannel()); }},
          this)) {
  setObjectName(QStringLiteral("EqualizerPage"));
  auto* filters = new QHBoxLayout();
  filters->setContentsMargins(0, 0, 0, 0);
  filters->addStretch(1);
  filters->addWidget(_highPass);
  filters->addSpacing(64);
  filters->addWidget(_lowPass);
  filters->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(6);
  layout->addWidget(_strip);
  // Only the chart has a stretch factor, so it takes the height the other rows do not need.
  layout->addWidget(_curve, 1);
  layout->addWidget(_measurementBar);
  layout->addWidget(_bands);
  layout->addLayout(filters);
  for (int output = 0; output < OutputStrip::kOutputCount; ++output) {
    // The output is captured by value: each tile keeps its own number after the loop variable is
    // gone.
    _strip->column(output)->tile()->setOnCopyRequested([this, output] { openCopyDialog(output); });
  }
  _curve->showOverlays(_overlays);
  // The same limits that drags and the Q wheel are clamped to.
  _response.drawWithin(ResponseState::DrawnRanges{
      .minHz = kMinFrequencyHz, .maxHz = kMaxFrequencyHz, .minQ = kMinQ, .maxQ = kMaxQ});
  watchModels();
  // The topic's value is ignored: each update reloads the page's data as a whole.
  _dataUpdated = _topics.listen(
      topics::kDataUpdated,
      [reload = whenShown(this, [this] { reloadData(); })](int /*value*/) { reload(); });
  // The first fill is called directly and does not wait for a notification.
  reloadData();
}

// The refreshes are not told what changed. refreshFilters, for one, rereads all four values from
// the model, so a single run covers several changes.
void EqualizerPage::watchModels() {
  // The chart watches the equalizer and the crossover itself.
  watch(_equalizer, this, whenShown(this, [this] { _bands->refresh(); }));
  watch(_crossOver, this, whenShown(this, [this] { refreshFilters(); }));
  watch(_volume, this, whenShown(this, [this] { _strip->refreshLevels(); }));
  watch(_mute, this, whenShown(this, [this] { _strip->refreshMutes(); }));
  watch(_overlays, this, whenShown(this, [this] { refreshMeasurementBar(); }));
  // Names, the processor's linking and its band count.
  watch(_device, this, whenShown(this, [this] {
          _strip->refreshChannels();
          _bands->refresh();
        }));
}

// The order matters: the new channel is set first because refreshMeasurementBar and refreshFilters
// ask the equalizer which output is current.
void EqualizerPage::selectChannel(int output) {
  _equalizer.setCurrentChannel(output);
  _strip->refreshChannels();
  _bands->nameFor(output);
  refreshMeasurementBar();
  // Rebuilt before the notifications below, so that whoever reacts to them finds the response of
  // the new output.
  _response.initFilters(_store.activeMode, output);
  // The band boxes and the filter groups are not refreshed directly here; these two notifications
  // reach them through the watches.
  _equalizer.notify();
  _crossOver.notify();
}

// With several outputs edited together the gain is written to each of them, but the chart shows
// one output, so one redraw is enough. It comes after the write because redrawBand reads the value
// back from the model.
void EqualizerPage::editGain(int band, double gainDb) {
  _equalizer.setGain(_equalizer.editedChannels(), band, gainDb);
  _equalizer.linkedSend();
  redrawBand(band);
}

void EqualizerPage::editFrequency(int band, int frequencyHz) {
  _equalizer.setFrequency(_equalizer.editedChannels(), band, frequencyHz);
  _equalizer.linkedSend();
  redrawBand(band);
}

void EqualizerPage::editQ(int band, double q) {
  _equalizer.setQValue(_equalizer.editedChannels(), band, q);
  _equalizer.linkedSend();
  redrawBand(band);
}

void EqualizerPage::redrawBand(int band) {
  // The values as the model holds them, rounded as they are sent: a typed Q of 1.25 plays as 1.3.
  _response.changePeekFilter(band, _equalizer.currentFrequencyHz(band),
                             _equalizer.currentGainDb(band), _equalizer.currentQValue(band));
}

// Called for each move of a drag, with send false, and once at its end with send true. The
// response is updated in both cases, so the curve follows the marker while it is still moving.
void EqualizerPage::dragBand(int band, double gainDb, int frequencyHz, bool send) {
  // Rounds to the nearest step first and limits last, so rounding cannot carry the gain past an
  // end of its range. Were the step 0.5, a gain of 3.3 dB would become 6.6 steps, then 7, then 3.5
  // dB.
  const double roundedDb =
      std::clamp(std::round(gainDb / kGainStepDb) * kGainStepDb, kMinGainDb, kMaxGainDb);
  const int limitedHz = std::clamp(frequencyHz, kMinFrequencyHz, kMaxFrequencyHz);
  // Fetched once, so the gain and the frequency go to the same outputs.
  const OutputList edited = _equalizer.editedChannels();
  _equalizer.setGain(edited, band, roundedDb, send);
  _equalizer.setFrequency(edited, band, limitedHz, send);
  _equalizer.linkedSend();
  // A drag leaves Q alone, so Q comes from the model while the other two are the values just
  // written.
  _response.changePeekFilter(band, limitedHz, roundedDb, _equalizer.currentQValue(band));
}

// The response replaces a pass filter as a whole, so the order that did not change is read from
// the shown output and passed along with the new frequency.
void EqualizerPage::editHighFrequency(int frequencyHz) {
  _crossOver.setHighFrequency(_equalizer.editedChannels(), frequencyHz);
  const int output = _equalizer.currentChannel();
  _response.changePassFilter(kHigh, _crossOver.getHighOrder(output), frequencyHz);
}

void EqualizerPage::editHighSlope(int slope) {
  _crossOver.setHighSlope(_equalizer.editedChannels(), slope);
  const int output = _equalizer.currentChannel();
  // Read after the slope is written, as the response takes the filter's order and not the slope
  // the control reports.
  _response.changePassFilter(kHigh, _crossOver.getHighOrder(output),
                             _crossOver.getHighFrequency(output));
}

// The low-pass twin of editHighFrequency: the write goes to the edited outputs, the redraw to the
// shown one.
void EqualizerPage::editLowFrequency(int frequencyHz) {
  _crossOver.setLowFrequency(_equalizer.editedChannels(), frequencyHz);
  const int output = _equalizer.currentChannel();
  _response.changePassFilter(kLow, _crossOver.getLowOrder(output), frequencyHz);
}

// As in editHighSlope, the order is read back only once the new slope is in the model.
void EqualizerPage::editLowSlope(int slope) {
  _crossOver.setLowSlope(_equalizer.editedChannels(), slope);
  const int output = _equalizer.currentChannel();
  _response.changePassFilter(kLow, _crossOver.getLowOrder(output),
                             _crossOver.getLowFrequency(output));
}

void EqualizerPage::pressLinked(bool shownChecked) {
  // The argument is the state the button showed when pressed, so the new state is its opposite:
  // pressed while shown as linked, it unlinks.
  _equalizer.setLinked(!shownChecked);
  _strip->refreshChannels();
}

void EqualizerPage::openResetDialog() {
  OverlayHost* overlay = OverlayHost::of(this);
  // Tested before the dialog is created, so without a host nothing is allocated that no one would
  // take over.
  if (overlay == nullptr) {
    return;
  }
  auto* dialog = new EqualizerResetDialog([this] { resetShownOutputs(); });
  dialog->openOn(*overlay, /*dismissible=*/true);
}

// The copy starts from the tile's own output, which need not be the one shown. The callback keeps
// a pointer to the overlay host for its toast, so the host has to outlive the dialog.
void EqualizerPage::openCopyDialog(int from) {
  OverlayHost* overlay = OverlayHost::of(this);
  if (overlay == nullptr) {
    return;
  }
  auto* dialog = new CopySettingsDialog(
      from, _device, _context.get<ChannelCopy>(),
      [this, overlay](const CopyOutcome& outcome) { showCopied(outcome, *overlay); });
  dialog->openOn(*overlay, /*dismissible=*/true);
}

void EqualizerPage::showCopied(const CopyOutcome& outcome, OverlayHost& overlay) {
  // The shown output may have received the copy: the chart follows its new bands and filters.
  _response.initFilters(_store.activeMode, _equalizer.currentChannel());
  _curve->update();
  // A complete copy is not announced; a toast appears only to name the outputs left out.
  if (outcome.skipped.empty()) {
    return;
  }
  QStringList names;
  for (int output : outcome.skipped) {
    names << QString::fromStdString(_device.outputName(output));
  }
  const QString list = names.join(", ");
  overlay.showToast(
      tr2("Not copied (not available on the DSP): " + list, "未复制（DSP 不支持）：" + list));
}

void EqualizerPage::resetShownOutputs() {
  _equalizer.resetGains(_equalizer.editedChannels());
  // The reset can touch many bands at once, so the response is rebuilt in one go instead of
  // calling redrawBand for each band.
  _response.initFilters(_store.activeMode, _equalizer.currentChannel());
  _curve->update();
}

// Rereads the data without asking what changed. The response is rebuilt first; update() only
// queues a paint, so the chart draws after all the steps here are done.
void EqualizerPage::reloadData() {
  _response.initFilters(_store.activeMode, _equalizer.currentChannel());
  _curve->update();
  _strip->refreshChannels();
  _strip->refreshLevels();
  _strip->refreshMutes();
  _bands->refresh();
  refreshFilters();
}

void EqualizerPage::refreshMeasurementBar() {
  // An output without a measurement gives a null overlay, which is handed to the bar as it is.
  _measurementBar->showOverlay(_overlays.of(_equalizer.currentChannel()), _suggested.figures());
}

void EqualizerPage::chooseMeasurement() {
  // Fixed when the chooser opens: the file belongs to the output shown at that moment, even if
  // another is selected before the choice is made.
  const int output = _equalizer.currentChannel();
  _context.get<FileChooser>().chooseMeasurementFile(
      tr2("Load measurement", "加载测量"), [this, output](const QString& path) {
        if (path.isEmpty()) {
          return;
        }
        // A refused file has already been reported by a toast, so there is nothing more to do
        // without points.
        if (const auto points = readPointsOrToast(path)) {
          _overlays.load(output, QFileInfo(path).fileName().toStdString(), *points);
        }
      });
}

void EqualizerPage::chooseTargetKind(MeasurementOverlays::TargetKind kind) {
  const int output = _equalizer.currentChannel();
  const MeasurementOverlays::Overlay* overlay = _overlays.of(output);
  if (overlay == nullptr) {
    return;
  }
  if (kind == MeasurementOverlays::TargetKind::kFlat) {
    _overlays.setFlatTarget(output);
  } else if (kind == MeasurementOverlays::TargetKind::kHouse) {
    // Reuses the house curve already held in the overlay, so switching to another kind and back
    // does not ask for its figures again.
    _overlays.setHouseTarget(output, overlay->house);
  } else {
    // The callback captures the output's number and not the overlay pointer, since the overlay may
    // be cleared while the chooser is open. The target changes only once the file has been read.
    _context.get<FileChooser>().chooseMeasurementFile(
        tr2("Load target curve", "加载目标曲线"), [this, output](const QString& path) {
          // A cancelled choice and a refused file both end as no points; only the refused one
          // shows a toast.
          const auto points = path.isEmpty() ? std::nullopt : readPointsOrToast(path);
          if (points) {
            _overlays.setFileTarget(output, QFileInfo(path).fileName().toStdString(), *points);
          }
          // A cancelled or refused file leaves the target as it was; the drop-down shows it.
          refreshMeasurementBar();
        });
  }
}

// Returns the points, or nothing after telling the user why. A file that cannot be opened and one
// whose content is refused share the same toast, with a different reason.
std::optional<std::vector<MeasuredPoint>> EqualizerPage::readPointsOrToast(const QString& path) {
  QFile file(path);
  const QString name = QFileInfo(path).fileName();
  QString reason;
  if (!file.open(QIODevice::ReadOnly)) {
    reason = tr2("cannot be read", "无法读取");
  } else {
    // Kept in a local because the string_view passed to the reader does not own its bytes.
    const QByteArray bytes = file.readAll();
    MeasurementRead read = readMeasurement(std::string_view(bytes.constData(), bytes.size()));
    if (read.ok()) {
      // The explicit move is needed: a member of a local object is not moved from by itself on
      // return, and the points would be copied.
      return std::move(read.points);
    }
    reason = tr2(*read.error);
  }
  // Without an overlay host the reason is not shown, but the caller still gets no points.
  if (OverlayHost* overlay = OverlayHost::of(this)) {
    overlay->showToast(
        tr2("Not loaded: " + name + ": " + reason, "未加载：" + name + "：" + reason));
  }
  return std::nullopt;
}

void EqualizerPage::applySuggestion() {
  if (_suggested.apply()) {
    _curve->update();
  }
}

// Serves both the crossover's watch and reloadData, and always shows the output that is current
// when it runs.
void EqualizerPage::refreshFilters() {
  const int output = _equalizer.currentChannel();
  _highPass->showFilter(_crossOver.highFrequency(output), _crossOver.highSlope(output));
  _lowPass->showFilter(_crossOver.lowFrequency(output), _crossOver.lowSlope(output));
}

}  // namespace orlivo
