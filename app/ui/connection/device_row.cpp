#include "app/ui/connection/device_row.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme.h"

namespace orlivo {

namespace {
constexpr int kPaddingX = 8;
constexpr int kTitlePointSize = 14;
constexpr int kSubtitlePointSize = 10;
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
  painter.setFont(theme::font(kTitlePointSize));
  painter.setPen(theme::kText);
  painter.drawText(QRect(inner.left(), inner.top(), inner.width(), half + 2),
                   Qt::AlignLeft | Qt::AlignVCenter, shownName());
  painter.setFont(theme::font(kSubtitlePointSize));
  painter.setPen(theme::kGrey);
  painter.drawText(QRect(inner.left(), inner.top() + half, inner.width(), inner.height() - half),
                   Qt::AlignLeft | Qt::AlignVCenter, _deviceId);
  painter.setPen(QPen(theme::kButtonBorder, 1));
  painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

// Accepted so the release comes back to this row.
void DeviceRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DeviceRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    accessiblePress();
  }
  event->accept();
}

}  // namespace orlivo
