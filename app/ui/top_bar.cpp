#include "app/ui/top_bar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/platform/app_context.h"
#include "app/ui/close_button.h"
#include "app/ui/theme.h"
#include "app/ui/window_frame.h"

namespace orlivo {

namespace {

// The window-frame facility, when the host has registered one.
WindowFrame* frameOf(AppContext& context) {
  return context.has<WindowFrame>() ? &context.get<WindowFrame>() : nullptr;
}

QLabel* makeLogo(QWidget* parent) {
  auto* logo = new QLabel(parent);
  logo->setObjectName("Logo");
  QPixmap image(":/assets/images/logo.png");
  if (!image.isNull()) {
    // Drawn at 40 points high; the high-resolution source stays sharp on dense screens.
    qreal ratio = static_cast<qreal>(image.height()) / theme::kLogoHeight;
    image.setDevicePixelRatio(ratio);
    logo->setPixmap(image);
  }
  logo->setFixedHeight(theme::kLogoHeight);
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
  layout->addStretch(1);
  connect(_close, &QAbstractButton::clicked, this, [this] {
    if (WindowFrame* frame = frameOf(_context)) {
      frame->close();
    } else {
      window()->close();
    }
  });
}

void TopBar::paintEvent(QPaintEvent* /*event*/) { QPainter(this).fillRect(rect(), theme::kTopBar); }

void TopBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return QWidget::mousePressEvent(event);
  }
  if (WindowFrame* frame = frameOf(_context)) {
    frame->startMove();
  }
  event->accept();
}

void TopBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return QWidget::mouseDoubleClickEvent(event);
  }
  if (WindowFrame* frame = frameOf(_context)) {
    frame->toggleMaximized();
  }
  event->accept();
}

}  // namespace orlivo
