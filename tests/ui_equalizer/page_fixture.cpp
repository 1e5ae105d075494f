/*
 * Puts the equalizer page into a shown window over a store with a few tuned bands, and gives tests
 * clicks, marker positions and sent codes. The bands are written before the page is created, so it
 * starts from them. The chart is painted once at the end, because marker positions come from its
 * last paint; after changing bands, call paintChart before markerPoint.
 */
#include "tests/ui_equalizer/page_fixture.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "app/ui/equalizer/equalizer_curve.h"
#include "app/ui/equalizer/output_column.h"
#include "app/ui/equalizer/output_strip.h"
#include "app/ui/equalizer/output_tile.h"
#include "app/ui/theme.h"

namespace orlivo::testkit {

PageTest::PageTest() {
  ModeModel& mode = store.activeMode;
  mode.eqBands[5][2] = {1, 450, 100, 14};
  mode.eqBands[5][12] = {1, -600, 1000, 20};
  mode.eqBands[4][7] = {1, 300, 250, 10};
  window = std::make_unique<QWidget>();
  window->setAutoFillBackground(true);
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, theme::kPage);
  window->setPalette(palette);
  window->resize(kWidth, kHeight);
  page = new EqualizerPage(context, window.get());
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
  overlay = new OverlayHost(window.get(), scheduler);
  showAndWait(window.get());
  paintChart();
}

// The page and the overlay host are children of the window, so they go here, while the context and
// models they use still exist.
PageTest::~PageTest() { window.reset(); }

void PageTest::click(QWidget* widget) { click(widget, widget->rect().center()); }

void PageTest::click(QWidget* widget, QPoint point) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
  QCoreApplication::processEvents();
}

void PageTest::paintChart() { page->curve()->grab(); }

QPoint PageTest::markerPoint(int band) const {
  for (const CurveMarker& marker : page->curve()->markers()) {
    if (marker.band == band) {
      return marker.centre.toPoint();
    }
  }
  // Fails the test without stopping it: the caller goes on with the point (0, 0).
  ADD_FAILURE() << "no marker for band " << band;
  return {};
}

std::vector<int> PageTest::sentCodes() const {
  std::vector<int> codes;
  for (const Bytes& frame : transport.frames) {
    codes.push_back(frame.at(1));
  }
  return codes;
}

bool PageTest::tileEdited(int output) const {
  return page->strip()->column(output)->tile()->isEdited();
}

}  // namespace orlivo::testkit
