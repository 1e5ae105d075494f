/*
 * Paints a fading strip under another widget and keeps it in place. The caster's events reach
 * eventFilter, which calls followCaster on a move, resize, show or hide; paintEvent builds its
 * gradient from opacityAt.
 */
#include "app/ui/edge_shadow.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "app/ui/theme.h"

namespace orlivo {

namespace {

// The caster's edge as if drawn 3 pixels lower and blurred with a Gaussian of this spread: the
// look of a 12-pixel blur radius with a (0, 3) offset.
constexpr double kOffset = 3.0;
constexpr double kSpread = 3.0;

}  // namespace

EdgeShadow::EdgeShadow(QWidget* caster, QWidget* parent) : QWidget(parent), _caster(caster) {
  setObjectName("EdgeShadow");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  _caster->installEventFilter(this);
  followCaster();
  raise();
}

// The Gaussian edge falls through one half at the offset: row 3 gives 0.5, row 0 about 0.84 and
// row 12 about 0.001.
double EdgeShadow::opacityAt(double row) {
  return 0.5 * std::erfc((row - kOffset) / (kSpread * std::sqrt(2.0)));
}

bool EdgeShadow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _caster) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        followCaster();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void EdgeShadow::followCaster() {
  // The caster's position is in its parent's coordinates, so this fits only while both share that
  // parent.
  setGeometry(_caster->x(), _caster->y() + _caster->height(), _caster->width(), kDepth);
  // Asks isHidden, since isVisible is also false while only a parent is hidden.
  setVisible(!_caster->isHidden());
}

void EdgeShadow::paintEvent(QPaintEvent* /*event*/) {
  QLinearGradient gradient(0, 0, 0, kDepth);
  // Thirteen stops, at 0/12 to 12/12, each take the opacity half a pixel further down, at a
  // pixel's centre.
  for (int row = 0; row <= kDepth; ++row) {
    QColor colour = theme::kShadow;
    colour.setAlphaF(static_cast<float>(theme::kShadow.alphaF() * opacityAt(row + 0.5)));
    gradient.setColorAt(static_cast<double>(row) / kDepth, colour);
  }
  QPainter painter(this);
  painter.fillRect(rect(), gradient);
}

}  // namespace orlivo
