/*
 * Links each neighbouring pair in turn, so fewer than two widgets change nothing.
 */
#include "app/ui/tab_order.h"

#include <QWidget>

namespace orlivo {

void chainTabOrder(const std::vector<QWidget*>& widgets) {
  for (std::size_t i = 1; i < widgets.size(); ++i) {
    QWidget::setTabOrder(widgets[i - 1], widgets[i]);
  }
}

}  // namespace orlivo
