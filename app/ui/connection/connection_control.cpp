#include "app/ui/connection/connection_control.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "app/device/bluetooth.h"
#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/platform/device_link.h"
#include "app/platform/scheduler.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/connection/chosen_device.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"

namespace orlivo {

namespace {

// The symbol of a radio that cannot be used: the page grey, so it stands out on the dark bar
// (faint black would vanish on it).
const QColor kUnavailableColour = theme::kGrey;

// The Bluetooth rune inside `box`: a vertical stroke with two arrow heads to the right and the
// crossing strokes to the left.
QPainterPath bluetoothRune(const QRectF& box) {
  const qreal w = box.width();
  const qreal h = box.height();
  const QPointF top(box.left() + w * 0.5, box.top() + h * 0.1);
  const QPointF bottom(box.left() + w * 0.5, box.top() + h * 0.9);
  const QPointF upperRight(box.left() + w * 0.75, box.top() + h * 0.3);
  const QPointF lowerRight(box.left() + w * 0.75, box.top() + h * 0.7);
  const QPointF upperLeft(box.left() + w * 0.28, box.top() + h * 0.3);
  const QPointF lowerLeft(box.left() + w * 0.28, box.top() + h * 0.7);
  QPainterPath path;
  path.moveTo(upperLeft);
  path.lineTo(lowerRight);
  path.lineTo(bottom);
  path.lineTo(top);
  path.lineTo(upperRight);
  path.lineTo(lowerLeft);
  return path;
}

// The status symbol, painted from the control's status.
class StatusSymbol : public QWidget, public AccessibleControl {
 public:
  explicit StatusSymbol(const ConnectionControl* control, QWidget* parent)
      : QWidget(parent), _control(control) {
    setFixedSize(ConnectionControl::kSymbolSize, ConnectionControl::kSymbolSize);
  }

  QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
  QString accessibleText() const override {
    switch (_control->status()) {
      case ConnectionControl::Status::kUnavailable:
        return tr2("Bluetooth unavailable", "蓝牙不可用");
      case ConnectionControl::Status::kConnected:
        return tr2("Bluetooth connected", "蓝牙已连接");
      case ConnectionControl::Status::kDisconnected:
        break;
    }
    return tr2("Bluetooth", "蓝牙");
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    switch (_control->status()) {
      case ConnectionControl::Status::kUnavailable:
        paintBlocked(painter, box);
        return;
      case ConnectionControl::Status::kConnected:
        paintRune(painter, box, theme::kAccent);
        // Two dots either side of the rune: the link is up.
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::kAccent);
        painter.drawEllipse(QPointF(box.left() + 1.5, box.center().y()), 1.6, 1.6);
        painter.drawEllipse(QPointF(box.right() - 1.5, box.center().y()), 1.6, 1.6);
        return;
      case ConnectionControl::Status::kDisconnected:
        paintRune(painter, box, theme::kGrey);
        return;
    }
  }

 private:
  static void paintRune(QPainter& painter, const QRectF& box, const QColor& colour) {
    painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(bluetoothRune(box));
  }

  static void paintBlocked(QPainter& painter, const QRectF& box) {
    QRectF circle = box.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(kUnavailableColour, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    qreal d = circle.width() / 2 * 0.7071;
    QPointF c = circle.center();
    painter.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
  }

  const ConnectionControl* _control;
};

}  // namespace

ConnectionControl::ConnectionControl(AppContext& context, QWidget* parent)
    : QWidget(parent),
      _bluetooth(context.get<Bluetooth>()),
      _device(context.get<Device>()),
      _link(context.get<DeviceLink>()),
      _scheduler(context.get<Scheduler>()),
      _bus(context.get<BroadcastReceiver>()),
      _chosen(context.get<ChosenDevice>()),
      _symbol(new StatusSymbol(this, this)),
      _button(new ClickButton({"CONNECT", "连接"}, nullptr, this)) {
  setObjectName("ConnectionControl");
  _symbol->setObjectName("ConnectionStatus");
  _button->setObjectName("ConnectButton");
  setFocusPolicy(Qt::NoFocus);
  _button->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(_symbol, 0, Qt::AlignVCenter);
  layout->addSpacing(kSymbolGap);
  layout->addWidget(_button, 0, Qt::AlignVCenter);
  layout->addSpacing(kTrailingGap);
  // As wide as its longest label, so connecting never moves the top bar.
  _button->setLabel({"DISCONNECT", "断开"});
  _button->setFixedWidth(_button->sizeHint().width());
  watch(_bluetooth, this, [this] { redraw(); });
  watch(_device, this, [this] { redraw(); });
  // No check yet: the host registers the plug-ins after the view is built, and a question asked
  // before would be answered falsely. The application starts the first check once they are in.
  redraw(/*askAgain=*/false);
}

void ConnectionControl::redraw(bool askAgain) {
  bool available = _bluetooth.isAvailable();
  if (!available && askAgain) {
    _bluetooth.checkAvailable();
    available = _bluetooth.isAvailable();
  }
  if (!available) {
    _status = Status::kUnavailable;
  } else {
    _status = _device.connected() ? Status::kConnected : Status::kDisconnected;
  }
  _button->setLabel(_device.connected() ? BiText{"DISCONNECT", "断开"} : BiText{"CONNECT", "连接"});
  if (available) {
    _button->setAction([this] { connectOrDisconnect(); });
  } else {
    _button->setAction(nullptr);
  }
  QString hint;
  if (!available) {
    hint = (_bluetooth.isSupported() ? unavailableHint() : unsupportedHint()).text();
  }
  _button->setToolTip(hint);
  _symbol->setToolTip(hint);
  _symbol->update();
}

void ConnectionControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    redraw(/*askAgain=*/false);
  }
  QWidget::changeEvent(event);
}

void ConnectionControl::paintEvent(QPaintEvent* /*event*/) {
  if (_status != Status::kUnavailable) {
    return;
  }
  // Queued: an answer that arrives at once redraws the control, which must not happen mid-paint.
  QMetaObject::invokeMethod(
      this, [this] { _bluetooth.checkAvailable(); }, Qt::QueuedConnection);
}

void ConnectionControl::connectOrDisconnect() {
  if (!_device.connected()) {
    openDeviceList();
    return;
  }
  if (!_askBeforeDisconnect) {
    _link.disconnect();
    return;
  }
  QPointer<ConnectionControl> self(this);
  _askBeforeDisconnect([self] {
    if (self && self->_device.connected()) {
      self->disconnectWhenWritten(0);
    }
  });
}

void ConnectionControl::disconnectWhenWritten(int waitedMs) {
  // Going down drops what the link still holds: a WRITE asked for just before must reach the
  // processor first.
  if (_link.everythingWritten() || waitedMs >= kWrittenWaitMs) {
    _link.disconnect();
    return;
  }
  QPointer<ConnectionControl> self(this);
  _scheduler.after(kWrittenPollMs, [self, waitedMs] {
    if (self) {
      self->disconnectWhenWritten(waitedMs + kWrittenPollMs);
    }
  });
}

void ConnectionControl::openDeviceList() {
  OverlayHost* overlay = OverlayHost::of(this);
  if (overlay == nullptr) {
    return;
  }
  DeviceDialog* list =
      DeviceDialog::open(*overlay, _link, _device, _scheduler, _bus, _chosen,
                         [&link = _link, &bus = _bus](bool accepted) {
                           if (accepted) {
                             bus.publish(topics::kInitStarted, InitKind::kAfterConnection);
                           } else {
                             link.disconnect();
                           }
                         });
  list->setPairingRequired(_bluetooth.pairingRequired());
}

}  // namespace orlivo
