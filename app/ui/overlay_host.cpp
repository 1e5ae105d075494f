#include "app/ui/overlay_host.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "app/ui/theme.h"
#include "app/ui/toast.h"

namespace orlivo {

namespace {

// The veil over a whole window is one blend of several hundred rows. Qt's raster engine hands a
// blend of more than about 96 rows to its thread pool and waits for it, and on a loaded machine
// waiting for a pool thread costs more than the blend itself; bands of fewer rows are blended
// straight on the GUI thread, with the same result.
void fillInBands(QPainter& painter, const QRegion& area, const QColor& color) {
  constexpr int kBandRows = 64;
  for (const QRect& rect : area) {
    for (int y = rect.top(); y <= rect.bottom(); y += kBandRows) {
      const int rows = std::min(kBandRows, rect.bottom() + 1 - y);
      painter.fillRect(QRect(rect.left(), y, rect.width(), rows), color);
    }
  }
}

// The dark veil behind a dialog; it swallows every click so the page under it cannot be used.
// A dismissible dialog's barrier also takes Esc, which reaches it from any control of the dialog
// that leaves the key unhandled, and dismisses the dialog exactly as a click outside does.
class Barrier : public QWidget {
 public:
  Barrier(QWidget* parent, std::function<void()> onClick)
      : QWidget(parent), _onClick(std::move(onClick)) {}

  // Makes the barrier serve another dialog: what a click or Esc does, and its name.
  void serve(std::function<void()> onClick) {
    setObjectName(onClick ? "DismissibleBarrier" : "Barrier");
    _onClick = std::move(onClick);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    fillInBands(painter, event->region(), theme::kBarrier);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    // A press the dialog left unhandled bubbles up here; only the barrier itself dismisses.
    if (_onClick && childAt(event->position().toPoint()) == nullptr) {
      _onClick();
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (_onClick && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      event->accept();
      _onClick();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> _onClick;
};

// Raises `widget` above its sibling widgets other than `except`, unless it is there already:
// raising a widget on screen repaints all of it, the whole window for the host and a barrier.
void raiseToTheTop(QWidget* widget, const QWidget* except) {
  const QObjectList& siblings = widget->parentWidget()->children();
  const auto above = std::find(siblings.begin(), siblings.end(), widget) + 1;
  if (std::any_of(above, siblings.end(),
                  [except](QObject* o) { return o->isWidgetType() && o != except; })) {
    widget->raise();
  }
}

// The widgets inside `dialog` that Tab can reach, in focus-chain order.
QList<QWidget*> tabStopsIn(QWidget* dialog) {
  QList<QWidget*> stops;
  for (QWidget* w = dialog->nextInFocusChain(); w != nullptr && w != dialog;
       w = w->nextInFocusChain()) {
    if (dialog->isAncestorOf(w) && w->isVisibleTo(dialog) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus) != 0) {
      stops.append(w);
    }
  }
  return stops;
}

}  // namespace

OverlayHost::OverlayHost(QWidget* covered, Scheduler& scheduler)
    : QWidget(covered), _toast(new Toast(covered, scheduler)) {
  setObjectName("OverlayHost");
  setGeometry(covered->rect());
  covered->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &OverlayHost::keepFocusInTopDialog);
  hide();
}

OverlayHost* OverlayHost::of(const QWidget* widget) {
  if (widget == nullptr) {
    return nullptr;
  }
  return widget->window()->findChild<OverlayHost*>();
}

void OverlayHost::open(QWidget* content, ResultCallback onResult, bool dismissible) {
  std::function<void()> onBarrierClick;
  if (dismissible) {
    onBarrierClick = [this, content] { close(content); };
  }
  // A dialog opened from the result of one closing takes over its barrier, still on screen: the
  // swap repaints where the two dialogs are, not the whole page beneath them.
  auto* barrier = static_cast<Barrier*>(std::exchange(_vacantBarrier, nullptr));
  const bool takingOver = barrier != nullptr;
  if (!takingOver) {
    barrier = new Barrier(this, {});
    barrier->setGeometry(rect());
  }
  barrier->serve(std::move(onBarrierClick));
  content->setParent(barrier);
  Handover before = _handover;
  if (!takingOver) {
    QWidget* focused = QApplication::focusWidget();
    before = {focused, focused != nullptr};
  }
  _dialogs.push_back({barrier, content, std::move(onResult), before.focus, before.focused});
  layoutDialogs();
  show();
  raiseToTheTop(this, _toast);
  raiseToTheTop(barrier, nullptr);
  barrier->show();
  content->show();
  content->setFocus(Qt::PopupFocusReason);
  _toast->raise();
}

void OverlayHost::close(QWidget* content, const QVariant& result) {
  for (auto it = _dialogs.begin(); it != _dialogs.end(); ++it) {
    if (it->content != content) {
      continue;
    }
    Dialog dialog = std::move(*it);
    _dialogs.erase(it);
    // The result runs while the dialog is still shown: a dialog it opens takes the focus straight
    // from this one, so assistive technology announces the next dialog and never the page
    // between them, and it inherits where the focus goes back to.
    QWidget* outer = std::exchange(_vacantBarrier, dialog.barrier);
    Handover outerHandover = std::exchange(_handover, {dialog.focusBefore, dialog.focusedBefore});
    if (dialog.onResult) {
      dialog.onResult(result);
    }
    const bool takenOver = _vacantBarrier == nullptr;
    _handover = outerHandover;
    if (!takenOver) {
      returnFocus(dialog);
    }
    if (dialog.content) {
      dialog.content->hide();
      dialog.content->deleteLater();
    }
    if (QWidget* unclaimed = std::exchange(_vacantBarrier, outer)) {
      unclaimed->hide();
      unclaimed->deleteLater();
    }
    if (_dialogs.empty()) {
      hide();
    }
    return;
  }
}

void OverlayHost::returnFocus(const Dialog& dialog) {
  // A result that moved the focus out of the dialog chose where it goes.
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && !dialog.barrier->isAncestorOf(focused)) {
    return;
  }
  // Before the barrier hides: a hidden widget holding the focus makes Qt walk the window's whole
  // focus chain for a successor, which on a page of fields costs more than the rest of closing.
  if (dialog.focusBefore && dialog.focusBefore->isVisible()) {
    dialog.focusBefore->setFocus(Qt::PopupFocusReason);
    return;
  }
  if (!dialog.focusedBefore && focused != nullptr) {
    focused->clearFocus();
  }
}

void OverlayHost::closeContaining(QWidget* widget, const QVariant& result) {
  for (const Dialog& dialog : _dialogs) {
    if (dialog.content && (dialog.content == widget || dialog.content->isAncestorOf(widget))) {
      close(dialog.content, result);
      return;
    }
  }
}

QWidget* OverlayHost::topDialog() const {
  return _dialogs.empty() ? nullptr : _dialogs.back().content.data();
}

void OverlayHost::showToast(const QString& text, int durationMs) {
  _toast->showText(text, durationMs);
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    layoutDialogs();
  }
  return QWidget::eventFilter(watched, event);
}

void OverlayHost::keepFocusInTopDialog(QWidget* old, QWidget* now) {
  QWidget* top = topDialog();
  if (top == nullptr || now == nullptr || now == top || top->isAncestorOf(now) ||
      now->window() != window()) {
    return;
  }
  const QList<QWidget*> stops = tabStopsIn(top);
  if (stops.isEmpty()) {
    top->setFocus(Qt::TabFocusReason);
    return;
  }
  const bool backwards = old != nullptr && old == stops.front();
  if (backwards) {
    stops.back()->setFocus(Qt::BacktabFocusReason);
  } else {
    stops.front()->setFocus(Qt::TabFocusReason);
  }
}

void OverlayHost::layoutDialogs() {
  for (const Dialog& dialog : _dialogs) {
    dialog.barrier->setGeometry(rect());
    if (!dialog.content) {
      continue;
    }
    QSize size = dialog.content->size();
    if (!dialog.content->testAttribute(Qt::WA_Resized)) {
      size = dialog.content->sizeHint();
    }
    QRect box(QPoint(0, 0), size);
    box.moveCenter(dialog.barrier->rect().center());
    dialog.content->setGeometry(box);
  }
}

}  // namespace orlivo
