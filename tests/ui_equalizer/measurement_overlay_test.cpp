// Measurements on the equalizer page: loading one through the file chooser, the chart's overlay
// curves, the target and smoothing controls, and a suggested equalizer previewed, cancelled and
// applied as one undo step; all through real clicks on the page's widgets.
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fstream>

#include "app/measure/measurement_overlays.h"
#include "app/model/edit_history.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/choice_drop_down.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/equalizer/equalizer_curve.h"
#include "app/ui/equalizer/measurement_bar.h"
#include "app/ui/equalizer/output_column.h"
#include "app/ui/equalizer/output_strip.h"
#include "app/ui/equalizer/output_tile.h"
#include "app/ui/home/file_chooser.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui_equalizer/page_fixture.h"

namespace orlivo::testkit {
namespace {

// Answers every open dialog with the path it holds (empty: the user cancelled).
class AnsweringChooser : public FileChooser {
 public:
  // Answers every save request as a cancelled one and leaves `asked` alone, so `asked` counts open
  // dialogs only.
  void chooseSaveFile(const QString& /*title*/, const QString& /*folder*/,
                      const QString& /*extension*/, Done done) override {
    done({});
  }
  void chooseOpenFile(const QString& /*title*/, const QString& /*folder*/,
                      const QString& /*extension*/, Done done) override {
    // `done` runs inside the click that opened the dialog, so a test can look at the outcome as
    // soon as click() returns.
    ++asked;
    done(answer);
  }
  QString answer;
  int asked = 0;
};

// A car's response as a measurement program exports it: a bass peak, a broad dip and a presence
// peak on a gentle tilt, around 85 dB.
std::string carExport() {
  // The heading row is part of the input on purpose: loading has to get past it to the numbers.
  std::string text = "* Freq(Hz) SPL(dB) Phase(degrees)\n";
  // Steps by a 24th of an octave, which gives 240 rows from 20 Hz to about 19.9 kHz; the next
  // step, 20480 Hz, is past the limit.
  for (double f = 20.0; f <= 20000.0 * 1.0001; f *= std::exp2(1.0 / 24.0)) {
    auto bump = [f](double centreHz, double octaves, double db) {
      // A bell over log frequency: the full `db` at the centre and about 37 % of it `octaves`
      // away. The 8 dB peak at 120 Hz is thus down to about 2.9 dB at 0.35 octave to either side.
      const double x = std::log2(f / centreHz) / octaves;
      return db * std::exp(-x * x);
    };
    // The tilt is 2 dB per decade through 85 dB at 1 kHz, so without the bumps 100 Hz lies at 83
    // dB and 10 kHz at 87 dB.
    const double level = 85.0 + 2.0 * std::log10(f / 1000.0) + bump(120, 0.35, 8) +
                         bump(450, 0.5, -6) + bump(2500, 0.25, 5);
    text += std::to_string(f) + " " + std::to_string(level) + " 0\n";
  }
  return text;
}

// Selects output 5 of the page and hands its file dialogs a good measurement; each test then loads
// it or swaps the answer first. PageTest has already built and shown the page by the time the
// chooser is put into the context.
class MeasurementOverlayTest : public PageTest {
 protected:
  MeasurementOverlayTest() {
    chooser.answer = write("car.txt", carExport());
    click(page->strip()->column(5)->tile());
  }

  QString write(const QString& name, const std::string& text) {
    QString path = folder.path() + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed on. Binary mode keeps the line ends as written.
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
  }

  // The paint is needed by markerPoint, which reads the marker table of the chart's last paint.
  void load() {
    click(bar()->loadButton());
    paintChart();
  }
  MeasurementBar* bar() const { return page->measurementBar(); }
  // Looks at output 5 whichever tile is selected, and is null while that output has no
  // measurement. Call it again after each action instead of keeping the pointer.
  const MeasurementOverlays::Overlay* shown() const { return overlays.of(5); }
  // Returns a copy, so a `before` taken from it keeps its values while the store changes.
  std::array<EqualizerModel, kBandCount> bandsOf(int output) const {
    return store.activeMode.eqBands[output];
  }

  QTemporaryDir folder;
  AnsweringChooser& chooser = context.emplace<FileChooser, AnsweringChooser>();
  MeasurementOverlays& overlays = context.get<MeasurementOverlays>();
  EditHistory& history = the<EditHistory>();
};

TEST_F(MeasurementOverlayTest, LoadingShowsTheCurvesAndClearingRestoresThePlainChart) {
  EXPECT_TRUE(bar()->loadButton()->isVisible());
  EXPECT_FALSE(bar()->clearButton()->isVisible());
  EXPECT_EQ(page->curve()->overlay(), nullptr);
  load();
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->name, "car.txt");
  // Normalised: the mean over 200 Hz .. 2 kHz is 0 dB.
  EXPECT_NEAR(shown()->shown.meanDb(200, 2000), 0.0, 1e-9);
  EXPECT_TRUE(bar()->clearButton()->isVisible());
  // This local hides the fixture's `overlay`, the host of dialogs and toasts, for the rest of the
  // test.
  const CurveOverlay* overlay = page->curve()->overlay();
  ASSERT_NE(overlay, nullptr);
  // The predicted result is the measurement plus the response the chart draws.
  const std::vector<FrequencyLevel>& curve = response.freqGainPairs();
  // Indices spread along the curve, so that a prediction right at one end only would not pass.
  for (std::size_t i : {10U, 300U, 700U, 1000U}) {
    EXPECT_NEAR(overlay->predictedDb[i], overlay->measurementDb[i] + curve[i].levelDb, 1e-9);
  }
  // An equalizer edit moves the predicted result with it.
  click(page->strip()->column(5)->tile());
  equalizer.setGain(equalizer.editedChannels(), 12, 6.0);
  response.changePeekFilter(12, 1000, 6.0, 2.0);
  // `curve` was bound before the edit and is not fetched again, so the check relies on it
  // following the response; only the overlay is asked for anew.
  const CurveOverlay* edited = page->curve()->overlay();
  for (std::size_t i : {300U, 600U}) {
    EXPECT_NEAR(edited->predictedDb[i], edited->measurementDb[i] + curve[i].levelDb, 1e-9);
  }
  // Another output shows the plain chart; its own overlay is kept for the run.
  click(page->strip()->column(2)->tile());
  EXPECT_EQ(page->curve()->overlay(), nullptr);
  EXPECT_FALSE(bar()->clearButton()->isVisible());
  click(page->strip()->column(5)->tile());
  ASSERT_NE(page->curve()->overlay(), nullptr);
  click(bar()->clearButton());
  EXPECT_EQ(shown(), nullptr);
  EXPECT_EQ(page->curve()->overlay(), nullptr);
  EXPECT_FALSE(bar()->clearButton()->isVisible());
}

TEST_F(MeasurementOverlayTest, AMalformedFileIsRefusedWithAToastAndNothingIsShown) {
  chooser.answer = write("bad.txt", "20 71\n1000 8O\n");
  click(bar()->loadButton());
  // Tells a refused file from a dialog that never opened, which would also leave nothing shown.
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_TRUE(overlay->toast()->isShowing());
  EXPECT_EQ(overlay->toast()->text(), "Not loaded: bad.txt: line 2: \"8O\" is not a number");
  // Cancelling the dialog does nothing at all.
  chooser.answer.clear();
  click(bar()->loadButton());
  EXPECT_EQ(shown(), nullptr);
}

TEST_F(MeasurementOverlayTest, AMalformedFileIsRefusedInTheActiveLanguage) {
  chooseLanguage("zh");
  chooser.answer = write("bad.txt", "20 71\n1000 8O\n");
  click(bar()->loadButton());
  EXPECT_EQ(shown(), nullptr);
  EXPECT_TRUE(overlay->toast()->isShowing());
  EXPECT_EQ(overlay->toast()->text(), "未加载：bad.txt：第 2 行：\"8O\" 不是数字");
  // Every field here is a number; the file is refused for its order, 20 Hz after 1000 Hz. The new
  // message has to take the place of the toast still showing.
  chooser.answer = write("down.txt", "1000 80\n20 71\n");
  click(bar()->loadButton());
  EXPECT_EQ(overlay->toast()->text(),
            "未加载：down.txt：第 2 行：频率下降（1000 Hz 之后是 20 Hz）：各行的频率必须递增");
}

TEST_F(MeasurementOverlayTest, OffsetSmoothingAndTargetFollowTheControls) {
  load();
  bar()->offsetBox()->field()->setFocus();
  // Selecting the text first makes the typed 3 replace the old value instead of joining it; Tab
  // then leaves the field, which commits the entry.
  bar()->offsetBox()->field()->selectAll();
  QTest::keyClicks(bar()->offsetBox()->field(), "3");
  QTest::keyClick(bar()->offsetBox()->field(), Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(shown()->offsetDb, 3.0);
  // The offset is added after normalising: a mean of 0 dB plus 3 dB gives 3 dB.
  EXPECT_NEAR(shown()->shown.meanDb(200, 2000), 3.0, 1e-9);
  // Qt's combo boxes send `activated` for a user's choice and not for setCurrentIndex, so the test
  // emits it itself.
  bar()->smoothingDropDown()->setCurrentIndex(2);
  emit bar()->smoothingDropDown()->activated(2);
  EXPECT_EQ(shown()->smoothing, Smoothing::kSixth);
  EXPECT_FALSE(bar()->shelfBox()->isVisible());
  emit bar()->targetDropDown()->activated(1);
  EXPECT_EQ(shown()->targetKind, MeasurementOverlays::TargetKind::kHouse);
  EXPECT_TRUE(bar()->shelfBox()->isVisible());
  // The target's first level is slightly under the full shelf: a shelf of 5.2 dB, for example,
  // would give 5.0 dB here.
  EXPECT_NEAR(shown()->target.levelDb(0), HouseCurve{}.bassShelfDb / 1.04, 1e-6);
  // A target file the user cancels leaves the house curve.
  chooser.answer.clear();
  emit bar()->targetDropDown()->activated(2);
  EXPECT_EQ(shown()->targetKind, MeasurementOverlays::TargetKind::kHouse);
  // The drop-down must go back to the house curve too, or it would name a target that is not in
  // use.
  EXPECT_EQ(bar()->targetDropDown()->shownValue(), 1);
}

TEST_F(MeasurementOverlayTest, CancelLeavesEverythingAndApplyIsOneUndoStep) {
  load();
  const auto before = bandsOf(5);
  // Counted from here, because earlier steps may already have sent frames.
  const std::size_t framesBefore = transport.frames.size();
  click(bar()->suggestButton());
  ASSERT_TRUE(shown()->suggestion.has_value());
  EXPECT_FALSE(shown()->suggestion->usedBands.empty());
  // The fit must at least halve the error: from 4 dB RMS it would have to end below 2 dB.
  EXPECT_LT(shown()->suggestion->after.rmsDb, shown()->suggestion->before.rmsDb / 2);
  EXPECT_TRUE(bar()->applyButton()->isVisible());
  EXPECT_FALSE(bar()->suggestButton()->isVisible());
  EXPECT_TRUE(bar()->status()->text().startsWith("RMS "));
  ASSERT_NE(page->curve()->overlay(), nullptr);
  EXPECT_EQ(page->curve()->overlay()->suggestedBands.size(), shown()->suggestion->usedBands.size());
  // The preview changes nothing.
  EXPECT_EQ(bandsOf(5), before);
  click(bar()->cancelButton());
  EXPECT_FALSE(shown()->suggestion.has_value());
  EXPECT_EQ(bandsOf(5), before);
  EXPECT_EQ(transport.frames.size(), framesBefore);
  EXPECT_EQ(history.undoCount(), 0U);

  click(bar()->suggestButton());
  // Copied because applying clears the suggestion, and the bands are still compared afterwards.
  const FitResult suggestion = *shown()->suggestion;
  click(bar()->applyButton());
  EXPECT_FALSE(shown()->suggestion.has_value());
  for (int band : suggestion.usedBands) {
    const PeakBand& b = suggestion.bands[static_cast<std::size_t>(band)];
    // The equalizer holds whole hertz, and the cast drops the fraction: a fitted 1234.7 Hz is
    // expected as 1234.
    EXPECT_EQ(equalizer.frequencyHz(5, band), static_cast<int>(b.frequencyHz));
    EXPECT_DOUBLE_EQ(equalizer.gainDb(5, band), b.gainDb);
    EXPECT_DOUBLE_EQ(equalizer.qValue(5, band), b.q);
  }
  // Whole-channel gains, frequencies and Q values, once each.
  EXPECT_EQ(transport.frames.size(), framesBefore + 3);
  EXPECT_EQ(history.undoCount(), 1U);
  EXPECT_EQ(history.undoLabel()->kind, EditKind::kSuggestedEqualizer);
  history.undo();
  EXPECT_EQ(bandsOf(5), before);
}

TEST_F(MeasurementOverlayTest, AKeptBandIsLeftAloneByTheSuggestion) {
  load();
  const QPoint marker = markerPoint(12);
  // Sent through QTest directly, since the fixture's click() presses without a modifier.
  // Ctrl+click marks the band as kept.
  QTest::mouseClick(page->curve(), Qt::LeftButton, Qt::ControlModifier, marker);
  EXPECT_TRUE(overlays.kept(5, 12));
  paintChart();
  EXPECT_EQ(page->curve()->overlay()->keptBands, std::vector<int>{12});
  const auto before = bandsOf(5);
  click(bar()->suggestButton());
  click(bar()->applyButton());
  EXPECT_EQ(bandsOf(5)[12], before[12]);
  // The focused band's K lets it in again.
  page->curve()->setFocus();
  // No band is picked here: the key acts on band 12, still focused from the Ctrl+click.
  QTest::keyClick(page->curve(), Qt::Key_K);
  EXPECT_FALSE(overlays.kept(5, 12));
}

TEST_F(MeasurementOverlayTest, ALinkedPairTakesTheSuggestionTogether) {
  click(page->strip()->linkedButton());
  load();
  // Taken after linking, so undo is compared with the pair as linked and not with the fixture's
  // separate tunings.
  const auto before = bandsOf(4);
  click(bar()->suggestButton());
  click(bar()->applyButton());
  EXPECT_EQ(bandsOf(4), bandsOf(5));
  EXPECT_NE(bandsOf(4), before);
  EXPECT_EQ(history.undoCount(), 1U);
  history.undo();
  EXPECT_EQ(bandsOf(4), before);
}

TEST_F(MeasurementOverlayTest, TheBarSpeaksTheActiveLanguage) {
  load();
  EXPECT_EQ(bar()->loadButton()->labelText(), "Load measurement…");
  chooseLanguage("zh");
  // What the application sends every widget when the language changes.
  QEvent change(QEvent::LanguageChange);
  // Only the drop-down is sent the event by hand; the button labels are expected to follow the
  // language without it.
  QCoreApplication::sendEvent(bar()->targetDropDown(), &change);
  EXPECT_EQ(bar()->loadButton()->labelText(), "加载测量…");
  EXPECT_EQ(bar()->suggestButton()->labelText(), "建议均衡");
  EXPECT_EQ(bar()->targetDropDown()->itemText(1), "室内曲线");
}

}  // namespace
}  // namespace orlivo::testkit
