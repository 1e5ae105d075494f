#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainter>
#include <QRectF>
#include <functional>

namespace orlivo {

// Paints what `draw` draws into `shape` over `area` (in the painter's coordinates; `shape` is
// `area` moved into the drawing's own pixmap). The drawing is made once into a pixmap shared by
// every widget that paints the same look at the same size and place within a pixel, and copied
// from there afterwards: anti-aliased outlines are the costliest part of painting a page's cards,
// buttons and fields, and a page shows dozens of equal ones. `look` must name everything the
// pixels depend on other than the size. Where a copy would not land on whole device pixels (a
// rotated or scaled painter, a fractional scale factor), where there are no pixmaps (no GUI
// application, another thread), or for a drawing larger than a card, it is drawn directly.
void paintShared(QPainter& painter, const QRectF& area, const QByteArray& look,
                 const std::function<void(QPainter&, const QRectF& shape)>& draw);

// Builds the `look` of a shared drawing from plain values (colours as their RGBA, numbers as
// their bytes).
class LookKey {
 public:
  explicit LookKey(char kind) { _bytes.append(kind); }
  LookKey& operator<<(const QColor& colour) { return add(colour.rgba()); }
  LookKey& operator<<(qreal value) { return add(value); }
  const QByteArray& bytes() const { return _bytes; }

 private:
  template <typename T>
  LookKey& add(T value) {
    _bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
  }
  QByteArray _bytes;
};

// How a rounded rectangle looks: its fill (none when transparent), its outline (none when the
// width is 0) and the radius of its corners.
struct RoundedBox {
  QColor fill;
  QColor outline;
  qreal outlineWidth = 0;
  qreal radius = 0;
};

// Paints `box` over `area`, anti-aliased, through the shared drawings.
void paintRoundedBox(QPainter& painter, const QRectF& area, const RoundedBox& box);

}  // namespace orlivo
