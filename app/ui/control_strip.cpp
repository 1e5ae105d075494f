#include "app/ui/control_strip.h"

#include <QPainter>

#include "app/ui/bilingual.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

const std::array<BiText, ControlStrip::kPageCount> kPageNames{{
    {"INPUT/OUTPUT", "输入/输出"},
    {"EQ/XOVER", "EQ/分频"},
    {"DELAY/PHASE", "延时/相位"},
    {"ABOUT", "关于"},
}};

QHBoxLayout* makeGroup() {
  auto* group = new QHBoxLayout();
  group->setSpacing(theme::kButtonSpacing);
  group->setContentsMargins(0, 0, 0, 0);
  return group;
}

}  // namespace

ControlStrip::ControlStrip(const std::function<void(int)>& onPageChosen, QWidget* parent)
    : QWidget(parent), _left(makeGroup()), _right(makeGroup()) {
  setObjectName("ControlStrip");
  setFixedHeight(theme::kStripHeight);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, theme::kStrip);
  setPalette(palette);

  auto* pages = makeGroup();
  for (int i = 0; i < kPageCount; ++i) {
    _pageButtons[i] = new CheckButton(
        i == 0, [onPageChosen, i](bool) { onPageChosen(i); }, kPageNames[i], {}, this);
    _pageButtons[i]->setObjectName(QString("PageButton%1").arg(i));
    _pageButtons[i]->setFocusPolicy(Qt::NoFocus);
    pages->addWidget(_pageButtons[i]);
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 0, 16, 0);
  // The groups fill the strip in English once REPORT… joins the file buttons: a wider gap would
  // squeeze the INPUT caption.
  layout->setSpacing(12);
  layout->addLayout(_left);
  layout->addStretch(1);
  layout->addLayout(pages);
  layout->addStretch(1);
  layout->addLayout(_right);
}

void ControlStrip::showCurrentPage(int page) {
  for (int i = 0; i < kPageCount; ++i) {
    _pageButtons[i]->setChecked(i == page);
  }
}

void ControlStrip::showEvent(QShowEvent* event) {
  for (QWidget* control : findChildren<QWidget*>()) {
    // A drop-down's list is a window of its own and keeps the keyboard while it is open.
    if (control->window() == window()) {
      control->setFocusPolicy(Qt::NoFocus);
    }
  }
  QWidget::showEvent(event);
}

}  // namespace orlivo
