/*
 * Gives dialogs their frame, title and content column, and sees that what they started ends with
 * them. A dialog fills body(), is shown with openOn() and ends through closeWith() or the overlay.
 * Those ways out, and the destructor, meet in finish(), which drops the bus subscriptions and
 * stops the registered work once. The height grows when the wrapped content needs more room than
 * the dialog asked for.
 */
#include "app/ui/controls/dialog_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "app/store/broadcast_receiver.h"
#include "app/ui/controls/dialog_work.h"
#include "app/ui/controls/progress_bar.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {
constexpr int kMargin = 16;
constexpr int kProgressSteps = 1000;
constexpr int kProgressHeight = 6;
}  // namespace

DialogPanel::DialogPanel(int width, int height, BiText title, QWidget* parent)
    : QWidget(parent),
      _leastHeight(height),
      _title(new TextLabel(std::move(title), theme::font(theme::kTitlePx, QFont::Medium),
                           theme::kText, this)),
      _body(new QVBoxLayout()) {
  setFixedSize(width, height);
  _title->setWordWrap(true);
  // A click inside the panel must not reach the barrier behind it.
  setAttribute(Qt::WA_NoMousePropagation);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin - 4, kMargin, kMargin - 4);
  layout->setSpacing(8);
  layout->addWidget(_title, 0, Qt::AlignTop);
  _body->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(_body, 1);
}

// Covers a panel that is destroyed without having been closed; after a normal close this does
// nothing.
DialogPanel::~DialogPanel() { finish(); }

QString DialogPanel::accessibleText() const { return _title->text(); }

void DialogPanel::openOn(OverlayHost& overlay, bool dismissible,
                         std::function<void(const QVariant&)> onResult) {
  overlay.open(
      this,
      [this, onResult = std::move(onResult)](const QVariant& result) {
        // Work and subscriptions end before the caller hears the result, so the callback can start
        // new work without meeting the old.
        finish();
        if (onResult) {
          onResult(result);
        }
      },
      dismissible);
}

void DialogPanel::listenTo(BroadcastReceiver& bus, const char* topic,
                           std::function<void(int)> handler) {
  _subscriptions.push_back(bus.listen(topic, std::move(handler)));
}

void DialogPanel::closeWith(const QVariant& result) {
  // On an overlay the close comes back through the callback given in openOn(). Without one there
  // is nobody to tell: the work ends and the result is dropped.
  if (OverlayHost* overlay = OverlayHost::of(this)) {
    overlay->closeContaining(this, result);
  } else {
    finish();
  }
}

void DialogPanel::finish() {
  if (_finished) {
    return;
  }
  // Set before the stops below, so a stop that leads back here returns at once.
  _finished = true;
  _subscriptions.clear();
  // A copy: a stop may make or end other work.
  std::vector<DialogWork*> work = _work;
  for (DialogWork* each : work) {
    each->stop();
  }
}

QScrollArea* DialogPanel::addScrollList(QWidget* content) {
  auto* area = new QScrollArea(this);
  area->setWidget(content);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFocusPolicy(Qt::NoFocus);
  area->setStyleSheet(
      theme::transparentStyle(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget")));
  body()->addWidget(area, 1);
  return area;
}

void DialogPanel::addButtonRow(std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout();
  row->setSpacing(theme::kButtonSpacing);
  row->addStretch(1);
  for (QWidget* button : buttons) {
    row->addWidget(button);
  }
  body()->addStretch(1);
  body()->addLayout(row);
}

ProgressBar* DialogPanel::addProgressBar() {
  auto* bar = new ProgressBar(this);
  bar->setRange(0, kProgressSteps);
  bar->advanceTo(0);
  bar->setFixedHeight(kProgressHeight);
  bar->setAccessibleName(_title->text());
  // Remembered for renaming on a language change; a second bar would take the place of the first.
  _bar = bar;
  body()->addStretch(1);
  body()->addWidget(bar);
  body()->addStretch(1);
  return bar;
}

void DialogPanel::showProgress(ProgressBar* bar, double fraction) {
  double clamped = std::clamp(fraction, 0.0, 1.0);
  // Adding 0.5 rounds to the nearest step: 0.4567 becomes 457, not 456.
  bar->advanceTo(static_cast<int>(clamped * kProgressSteps + 0.5));
}

void DialogPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme::kPage);
  painter.drawRoundedRect(QRectF(rect()), theme::kDialogRadius, theme::kDialogRadius);
}

void DialogPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    if (_bar != nullptr) {
      // The bar holds a copy of the title text, so it must be given the new one.
      _bar->setAccessibleName(_title->text());
    }
    fitHeight();
  }
  QWidget::changeEvent(event);
}

void DialogPanel::showEvent(QShowEvent* event) {
  fitHeight();
  QWidget::showEvent(event);
}

void DialogPanel::fitHeight() {
  // A panel made 100 high whose content needs 130 becomes 130, and returns to 100 when a shorter
  // language fits again.
  const int needed = std::max(_leastHeight, layout()->totalMinimumHeightForWidth(width()));
  if (needed == height()) {
    return;
  }
  // Taken before the resize, which keeps the top edge and would let the panel grow downwards only.
  // With the top at 200, growing from 100 to 130 moves it to 185.
  const QPoint centre = geometry().center();
  setFixedHeight(needed);
  if (parentWidget() != nullptr) {
    QRect box = geometry();
    box.moveCenter(centre);
    move(box.topLeft());
  }
}

}  // namespace orlivo
