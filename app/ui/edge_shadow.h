#pragma once

#include <QWidget>

namespace orlivo {

// The soft shadow a widget casts onto what lies below its bottom edge, painted as a gradient by a
// thin transparent widget laid over the widgets beneath. A QGraphicsDropShadowEffect on the caster
// would instead render and blur the whole caster again whenever anything under it repaints, which
// kept the event loop busy for tens of milliseconds while a transfer redrew its progress.
class EdgeShadow : public QWidget {
  Q_OBJECT
 public:
  // How far the shadow reaches below the caster.
  static constexpr int kDepth = 12;

  // `caster` and the shadow share `parent`; the shadow follows the caster's moves and resizes
  // and sits above its siblings. Mouse events pass through it.
  EdgeShadow(QWidget* caster, QWidget* parent);

  // The shadow's opacity (0..1) at `row` pixels below the caster: a blurred edge.
  static double opacityAt(double row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void followCaster();

  QWidget* _caster;
};

}  // namespace orlivo
