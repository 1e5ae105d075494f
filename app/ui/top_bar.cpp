/*
 * Lays out the title bar and turns its input into window and history actions. Closing, dragging
 * and maximising go through the WindowFrame found in the context at the moment of each event;
 * without one, closing falls back to the Qt window and the other two do nothing. Buttons and
 * shortcuts share the same undo and redo actions on the context's EditHistory, and changes in that
 * history refresh both buttons.
 */
#include "app/ui/top_bar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include "app/model/edit_history.h"
#include "app/platform/app_context.h"
#include "app/ui/close_button.h"
#include "app/ui/theme.h"
#include "app/ui/undo_button.h"
#include "app/ui/watch.h"
#include "app/ui/window_frame.h"

namespace orlivo {

namespace {

// The window-frame facility, when the host has registered one.
WindowFrame* frameOf(AppContext& context) {
  // Looked up on each use rather than stored, so callers must handle null.
  return context.has<WindowFrame>() ? &context.get<WindowFrame>() : nullptr;
}

QLabel* makeLogo(QWidget* parent) {
  auto* logo = new QLabel(parent);
  logo->setObjectName("Logo");
  QPixmap image(":/assets/images/logo.png");
  if (!image.isNull()) {
    // Drawn at 40 points high; the high-resolution source stays sharp on dense screens.
    qreal ratio = static_cast<qreal>(image.height()) / theme::kLogoHeight;
    // The ratio maps the image's full height to the logo height: 120 pixels give 3, hence 40
    // logical pixels. An image that failed to load is skipped above, leaving an empty label of the
    // same height.
    image.setDevicePixelRatio(ratio);
    logo->setPixmap(image);
  }
  logo->setFixedHeight(theme::kLogoHeight);
  // Presses on the logo fall through to the bar, so the window can be dragged there too.
  logo->setAttribute(Qt::WA_TransparentForMouseEvents);
  return logo;
}

}  // namespace

TopBar::TopBar(AppContext& context, QWidget* parent)
    : QWidget(parent), _context(context), _close(new CloseButton(this)) {
  setObjectName("TopBar");
  setFixedHeight(theme::kTopBarHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 0, 12, 0);
  layout->setSpacing(12);
  layout->addWidget(_close, 0, Qt::AlignVCenter);
  layout->addWidget(makeLogo(this), 0, Qt::AlignVCenter);
  _connectionArea = new QHBoxLayout();
  _connectionArea->setSpacing(8);
  layout->addLayout(_connectionArea);
  // Called before the stretch is added, which keeps the undo buttons beside the connection area
  // and leaves the spare width on the right.
  addUndoControls(layout);
  layout->addStretch(1);
  connect(_close, &QAbstractButton::clicked, this, [this] {
    if (WindowFrame* frame = frameOf(_context)) {
      frame->close();
    } else {
      window()->close();
    }
  });
}

void TopBar::addUndoControls(QHBoxLayout* layout) {
  auto& history = _context.get<EditHistory>();
  _undo = new UndoButton(UndoButton::Direction::kUndo, history, this);
  _redo = new UndoButton(UndoButton::Direction::kRedo, history, this);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(theme::kButtonSpacing);
  buttons->addWidget(_undo, 0, Qt::AlignVCenter);
  buttons->addWidget(_redo, 0, Qt::AlignVCenter);
  layout->addLayout(buttons);
  // The lambdas hold a reference to the history, not a copy, so it must outlive this bar.
  auto undo = [&history] { history.undo(); };
  auto redo = [&history] { history.redo(); };
  connect(_undo, &QAbstractButton::clicked, this, undo);
  connect(_redo, &QAbstractButton::clicked, this, redo);
  // On the window, so they work from every page; a focused text field still takes them first
  // (it claims its editing keys before shortcuts are looked up).
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this, undo, Qt::WindowShortcut);
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    new QShortcut(keys, this, redo, Qt::WindowShortcut);
  }
  // One step can change what both directions offer, so neither button is refreshed alone.
  watch(history, this, [this] {
    _undo->refresh();
    _redo->refresh();
  });
}

void TopBar::paintEvent(QPaintEvent* /*event*/) { QPainter(this).fillRect(rect(), theme::kTopBar); }

void TopBar::mousePressEvent(QMouseEvent* event) {
  // Other buttons keep the default QWidget handling; only the left one drags.
  if (event->button() != Qt::LeftButton) {
    return QWidget::mousePressEvent(event);
  }
  if (WindowFrame* frame = frameOf(_context)) {
    frame->startMove();
  }
  // Accepted even without a frame, so the press does not travel on to the parent widget.
  event->accept();
}

void TopBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return QWidget::mouseDoubleClickEvent(event);
  }
  if (WindowFrame* frame = frameOf(_context)) {
    // Qt delivers the first click of the pair as an ordinary press, so `startMove` has already
    // been called by the time this runs.
    frame->toggleMaximized();
  }
  event->accept();
}

}  // namespace orlivo
