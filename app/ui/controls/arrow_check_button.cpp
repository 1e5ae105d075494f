/*
 * A clickable area painted as the routing arrow. A click passes true to the stored callback
 * whatever the checked flag is, and the flag neither flips on a click nor reaches the painter.
 */
#include "app/ui/controls/arrow_check_button.h"

#include <QPainter>

#include "app/ui/controls/arrow_painter.h"

namespace orlivo {

ArrowCheckButton::ArrowCheckButton(bool checked, std::function<void(bool)> onChanged,
                                   QWidget* parent, BiText accessibleName)
    : QAbstractButton(parent),
      _onChanged(std::move(onChanged)),
      _accessibleName(std::move(accessibleName)) {
  setCheckable(true);
  setChecked(checked);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // The copy keeps the callback alive while it runs, even if it deletes this button.
    if (std::function<void(bool)> onChanged = _onChanged) {
      onChanged(true);
    }
  });
}

void ArrowCheckButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  ArrowPainter::paint(painter, QSizeF(size()));
}

}  // namespace orlivo
