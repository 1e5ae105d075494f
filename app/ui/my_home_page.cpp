/*
 * Builds the main page and keeps the strip, the page stack and the stored page index in step. The
 * constructor fills the stack with placeholders, opens the device link, then swaps the real pages
 * in one by one. The strip's callback switches pages through setCurrentPage. Closing guards and
 * file imports go on to the PresetFlows that addStripControls returns.
 */
#include "app/ui/my_home_page.h"

#include <QVBoxLayout>
#include <array>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/platform/device_link.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/about/about_page.h"
#include "app/ui/backups/journal_keeper.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/init_dialog.h"
#include "app/ui/control_strip.h"
#include "app/ui/delay/delay_phase_page.h"
#include "app/ui/edge_shadow.h"
#include "app/ui/equalizer/equalizer_page.h"
#include "app/ui/home/preset_flows.h"
#include "app/ui/home/strip_controls.h"
#include "app/ui/home/unwritten_questions.h"
#include "app/ui/input_output/input_output_page.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"
#include "app/ui/top_bar.h"

namespace orlivo {

namespace {

// Object names of the pages, so later pages and tests find them.
constexpr std::array<const char*, ControlStrip::kPageCount> kPageObjectNames{
    "InputOutputPage", "EqualizerPage", "DelayPhasePage", "AboutPage"};

QWidget* makePlaceholder(int page) {
  auto* widget = new QWidget();
  widget->setObjectName(kPageObjectNames[page]);
  return widget;
}

}  // namespace

MyHomePage::MyHomePage(AppContext& context, QString title, QWidget* parent)
    : QWidget(parent),
      _title(std::move(title)),
      _topBar(new TopBar(context, this)),
      _strip(new ControlStrip([this](int page) { setCurrentPage(page); }, this)),
      _pages(new QStackedWidget(this)) {
  setObjectName("MyHomePage");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, theme::kPage);
  setPalette(palette);
  // One placeholder per index lets setPage fill the pages in any order; in an empty stack, an
  // insertion at 1 would land at 0.
  for (int i = 0; i < ControlStrip::kPageCount; ++i) {
    _pages->addWidget(makePlaceholder(i));
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(_topBar);
  layout->addWidget(_strip);
  layout->addWidget(_pages, 1);
  // The strip's shadow falls on the page area.
  new EdgeShadow(_strip, this);
  setCurrentPage(0);
  // Must run before setAskBeforeDisconnect below, because it creates _connection.
  startConnection(context);
  setPage(kEqualizer, new EqualizerPage(context));
  PresetFlows& flows = addStripControls(context, *_strip);
  _flows = &flows;
  _connection->setAskBeforeDisconnect([&flows](const std::function<void()>& disconnect) {
    flows.unwritten().beforeLeaving(UnwrittenQuestions::Leaving::kDisconnecting, disconnect);
  });
  setPage(kDelayPhase, new DelayPhasePage(context));
  setPage(kInputOutput, new InputOutputPage(context));
  setPage(kAbout, new AboutPage(context, flows));
  new JournalKeeper(context, this);
}

void MyHomePage::startConnection(AppContext& context) {
  // The link listens from here on, so no event of the plug-in is missed.
  context.get<DeviceLink>().open();
  _connection = new ConnectionControl(context, _topBar);
  _topBar->connectionArea()->addWidget(_connection);
  // Only the dump of a new connection must be waited for; one asked for after a factory reset or
  // a stopped import may be waited for optionally.
  BroadcastReceiver& bus = context.get<BroadcastReceiver>();
  _initStarted = bus.listen(topics::kInitStarted, [this, &device = context.get<Device>(),
                                                   &bus](int kind) {
    // The host is looked up at each event, in the window the page is in by then; without a host no
    // dialog opens.
    if (OverlayHost* overlay = OverlayHost::of(this)) {
      InitDialog::open(*overlay, device, bus,
                       /*dismissible=*/static_cast<InitKind>(kind) != InitKind::kAfterConnection);
    }
  });
}

void MyHomePage::showEvent(QShowEvent* event) {
  // Done on showing rather than in the constructor, where window() can still be the page itself.
  _flows->unwritten().guardClosing(window());
  QWidget::showEvent(event);
}

void MyHomePage::offerImport(const QString& path) { _flows->offerImport(path); }

void MyHomePage::setCurrentPage(int page) {
  // An index outside 0..3 leaves the stack, the strip and _tabController as they were.
  if (page < 0 || page >= ControlStrip::kPageCount) {
    return;
  }
  _tabController = page;
  _pages->setCurrentIndex(page);
  _strip->showCurrentPage(page);
}

void MyHomePage::setPage(int page, QWidget* widget) {
  QWidget* old = _pages->widget(page);
  // The new widget pushes the old one to page + 1; removing the old one then gives the later pages
  // their indices back.
  _pages->insertWidget(page, widget);
  _pages->removeWidget(old);
  // removeWidget only takes the widget out of the stack and does not delete it.
  delete old;
  // Inserting at or before the shown index shifts the current index: with page 0 shown, setPage(0,
  // ...) first moves it to 1, so it is restored from _tabController.
  _pages->setCurrentIndex(_tabController);
}

}  // namespace orlivo
