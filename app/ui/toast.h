#pragma once

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

#include "app/platform/scheduler.h"

namespace orlivo {

// A short notice centred over its parent: a rounded (radius 10), 87 %-opaque black panel with
// white left-to-right text that fades in and out in 250 ms. It never takes mouse input.
class Toast : public QWidget {
  Q_OBJECT

 public:
  // `scheduler` times how long a notice stays; it must outlive the toast.
  Toast(QWidget* parent, Scheduler& scheduler);
  ~Toast() override;

  // Shows the text for durationMs (after the fade-in), replacing any notice on screen.
  void showText(const QString& text, int durationMs);
  QString text() const { return _text; }
  // True from showText until the fade-out has begun.
  bool isShowing() const { return _showing; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fadeTo(qreal opacity);
  void place();

  Scheduler& _scheduler;
  QString _text;
  bool _showing = false;
  TimerId _hideTimer = 0;
  QGraphicsOpacityEffect* _opacity;
  QPropertyAnimation* _fade;
};

}  // namespace orlivo
