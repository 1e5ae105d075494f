#include "app/ui/shared_drawing.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>
#include <cmath>

namespace orlivo {

namespace {

// How far beyond its area a drawing may reach: half an outline's width and the anti-aliasing.
constexpr int kBleed = 2;
// Larger drawings are rare and would crowd the small ones out of the pixmap cache.
constexpr qreal kLargestSharedArea = 512.0 * 512.0;

bool isWhole(qreal value) { return std::abs(value - std::round(value)) < 1e-6; }

// Pixmaps exist only in the GUI thread of a GUI application; elsewhere (an image painted by a
// tool or a worker) the drawing is made directly.
bool pixmapsAvailable() {
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return application != nullptr && QThread::currentThread() == application->thread();
}

bool landsOnWholePixels(const QPainter& painter, qreal scale) {
  const QTransform& transform = painter.transform();
  return transform.type() <= QTransform::TxTranslate && isWhole(transform.dx()) &&
         isWhole(transform.dy()) && isWhole(scale);
}

QString cacheKey(const QRectF& shape, qreal scale, const QByteArray& look) {
  LookKey where('@');
  where << shape.x() << shape.y() << shape.width() << shape.height() << scale;
  return QString::fromLatin1(look + where.bytes());
}

QPixmap render(const QRectF& shape, qreal scale,
               const std::function<void(QPainter&, const QRectF&)>& draw) {
  QPixmap pixmap(static_cast<int>(std::ceil((shape.right() + kBleed) * scale)),
                 static_cast<int>(std::ceil((shape.bottom() + kBleed) * scale)));
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  draw(painter, shape);
  return pixmap;
}

void drawRoundedBox(QPainter& painter, const QRectF& area, const RoundedBox& box) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(box.outlineWidth > 0 ? QPen(box.outline, box.outlineWidth) : QPen(Qt::NoPen));
  painter.setBrush(box.fill.alpha() > 0 ? QBrush(box.fill) : QBrush(Qt::NoBrush));
  painter.drawRoundedRect(area, box.radius, box.radius);
  painter.restore();
}

}  // namespace

void paintShared(QPainter& painter, const QRectF& area, const QByteArray& look,
                 const std::function<void(QPainter&, const QRectF& shape)>& draw) {
  qreal scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  if (area.isEmpty() || area.width() * area.height() > kLargestSharedArea || !pixmapsAvailable() ||
      !landsOnWholePixels(painter, scale)) {
    painter.save();
    draw(painter, area);
    painter.restore();
    return;
  }
  // The copy starts on a whole pixel; the drawing keeps its fraction of a pixel inside it.
  QPointF origin(std::floor(area.x()) - kBleed, std::floor(area.y()) - kBleed);
  QRectF shape = area.translated(-origin);
  QString key = cacheKey(shape, scale, look);
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap = render(shape, scale, draw);
    QPixmapCache::insert(key, pixmap);
  }
  painter.drawPixmap(origin, pixmap);
}

void paintRoundedBox(QPainter& painter, const QRectF& area, const RoundedBox& box) {
  LookKey look('R');
  look << box.fill << box.outline << box.outlineWidth << box.radius;
  paintShared(painter, area, look.bytes(), [&box](QPainter& target, const QRectF& shape) {
    drawRoundedBox(target, shape, box);
  });
}

}  // namespace orlivo
