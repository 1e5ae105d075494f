/*
 * Lays out one filter's title, frequency box and slope drop-down in a row. Edits go straight from
 * the two controls to the callbacks given at construction, and values come back through
 * showFilter(). The group itself stores no frequency or slope.
 */
#include "app/ui/equalizer/pass_filter_group.h"

#include <QHBoxLayout>

#include "app/ui/controls/filter_box.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/equalizer/slope_drop_down.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

TextLabel* caption(BiText text, QWidget* parent) {
  return new TextLabel(std::move(text), theme::font(theme::kLabelPx, QFont::Light), theme::kText,
                       parent);
}

// Appends a suffix to both languages: "High-pass" with " frequency" gives "High-pass frequency".
// The English suffix brings its own leading space, the Chinese one needs none.
BiText joined(const BiText& kind, const char* en, const char* zh) {
  return {kind.en + QString::fromUtf8(en), kind.zh + QString::fromUtf8(zh)};
}

}  // namespace

// The two callbacks are moved out of `edits`, one into each control, while `accessibleKind` is
// only read because both controls need it.
PassFilterGroup::PassFilterGroup(BiText title, const BiText& accessibleKind, Edits edits,
                                 QWidget* parent)
    : QWidget(parent),
      _title(new TextLabel(std::move(title), theme::font(theme::kLabelPx, QFont::DemiBold),
                           theme::kText, this)),
      _frequency(new FilterBox(20, std::move(edits.onFrequency),
                               joined(accessibleKind, " frequency", "频率"), this)),
      _slope(new SlopeDropDown(std::move(edits.onSlope), joined(accessibleKind, " slope", "斜率"),
                               this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(_title);
  // Added to the normal spacing, so the title, frequency and slope parts stand further apart than
  // a caption and its control.
  layout->addSpacing(8);
  layout->addWidget(caption({"FREQUENCY", "频率"}, this));
  layout->addWidget(_frequency);
  layout->addSpacing(8);
  layout->addWidget(caption({"SLOPE", "斜率"}, this));
  layout->addWidget(_slope);
}

void PassFilterGroup::showFilter(int frequencyHz, int slope) {
  _frequency->showValue(frequencyHz);
  _slope->showSlope(slope);
}

}  // namespace orlivo
