/*
 * Draws one entry of the device list: the name above the identifier, a status text on the right
 * and a line along the bottom. The status is worked out when the state or the pairing changes, not
 * while painting, and the accessible value reports the same status text. Mouse release and
 * accessible press end in the same tap callback. The row does not filter taps by its state; the
 * dialog's tap handler ignores those that come during an attempt.
 */
#include "app/ui/connection/device_row.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme.h"

namespace orlivo {

namespace {
constexpr int kPaddingX = 8;
constexpr int kTitlePointSize = 14;
constexpr int kSubtitlePointSize = 10;
constexpr int kStatusPointSize = 10;

BiText statusOf(DeviceRow::State state, int secondsLeft, bool paired) {
  switch (state) {
    case DeviceRow::State::kConnecting:
      return {QStringLiteral("Connecting…"), QStringLiteral("正在连接…")};
    case DeviceRow::State::kWaiting:
      return {QStringLiteral("Try again in %1 s").arg(secondsLeft),
              QStringLiteral("%1 秒后重试").arg(secondsLeft)};
    case DeviceRow::State::kReady:
      // Pairing is mentioned only on a ready row; a running attempt or a countdown takes its
      // place.
      if (paired) {
        return {QStringLiteral("Paired"), QStringLiteral("已配对")};
      }
      break;
  }
  return {};
}

}  // namespace

DeviceRow::DeviceRow(QString name, QString deviceId, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      _name(std::move(name)),
      _deviceId(std::move(deviceId)),
      _onTap(std::move(onTap)) {
  setFixedHeight(kHeight);
  setCursor(Qt::PointingHandCursor);
}

void DeviceRow::setName(QString name) {
  _name = std::move(name);
  update();
}

QString DeviceRow::shownName() const { return _name.isEmpty() ? QStringLiteral("--") : _name; }

void DeviceRow::setState(State state, int secondsLeft) {
  _state = state;
  _status = statusOf(state, secondsLeft, _paired);
  setCursor(state == State::kReady ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void DeviceRow::setPaired(bool paired) {
  _paired = paired;
  // Only the ready text depends on pairing. Refreshing a waiting row here would lose its count, as
  // setState is called without seconds; the stored flag shows once the row is ready again.
  if (_state == State::kReady) {
    setState(_state);
  }
}

QString DeviceRow::accessibleValue() const {
  QString status = statusText();
  return status.isEmpty() ? _deviceId : _deviceId + QStringLiteral(", ") + status;
}

QSize DeviceRow::sizeHint() const { return {200, kHeight}; }

void DeviceRow::accessiblePress() {
  if (_onTap) {
    _onTap();
  }
}

void DeviceRow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QRect inner = rect().adjusted(kPaddingX, 6, -kPaddingX, -6);
  int half = inner.height() / 2;
  if (dimmed()) {
    painter.setOpacity(kDimmedOpacity);
  }
  QString status = statusText();
  if (!status.isEmpty()) {
    painter.setFont(theme::font(kStatusPointSize));
    painter.setPen(_state == State::kConnecting ? theme::kAccent : theme::kText);
    QRect used;
    // Drawn first to learn where it begins: if the text starts at x = 150, the name and identifier
    // get a right edge of 142.
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, status, &used);
    inner.setRight(used.left() - kPaddingX);
  }
  painter.setFont(theme::font(kTitlePointSize));
  painter.setPen(theme::kText);
  painter.drawText(QRect(inner.left(), inner.top(), inner.width(), half + 2),
                   Qt::AlignLeft | Qt::AlignVCenter, shownName());
  painter.setFont(theme::font(kSubtitlePointSize));
  painter.setPen(theme::kSecondaryText);
  painter.drawText(QRect(inner.left(), inner.top() + half, inner.width(), inner.height() - half),
                   Qt::AlignLeft | Qt::AlignVCenter, _deviceId);
  // Back to full opacity, so the separator looks the same under dimmed rows.
  painter.setOpacity(1.0);
  painter.setPen(QPen(theme::kButtonBorder, 1));
  painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

// Accepted so the release comes back to this row.
void DeviceRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DeviceRow::mouseReleaseEvent(QMouseEvent* event) {
  // The row still gets the release after the pointer has left it, so the position check lets a
  // user drag off to cancel the tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    accessiblePress();
  }
  event->accept();
}

}  // namespace orlivo
