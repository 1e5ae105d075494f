/*
 * Supplies what the shared routing view leaves open for a plain input group: the row of source
 * cards, their names and the model call made by a drop or menu choice. Construction passes the
 * shape up to RouteView, stores the names and then runs build, which calls back into
 * addSourceRows. Later redraws reach refreshSources, which rereads names, polarity and enabled
 * state from Device and Mix, so the card hooks only have to write to those models.
 */
#include "app/ui/input_output/route_fragment.h"

#include <QHBoxLayout>

#include "app/device/device.h"
#include "app/model/mix.h"
#include "app/platform/app_context.h"
#include "app/store/numbering.h"
#include "app/ui/input_output/polarity_tag.h"
#include "app/ui/input_output/source_card.h"

namespace orlivo {

namespace {

constexpr int kRouteValue = 100;

int inputCountOf(int group, const QStringList& fixedNames) {
  // Group 0 arrives with an empty name list, whose size would give a view without inputs, so its
  // count comes from the constant. {"L", "R"} gives 2.
  return group == 0 ? kHighLevelInputCount : static_cast<int>(fixedNames.size());
}

}  // namespace

// The base initialisers read fixedNames before the member initialiser moves it away. build stands
// in this body because it calls virtual functions: in RouteView's own constructor they would still
// be pure, and even here the overrides of a class derived from this one are not yet reached.
RouteFragment::RouteFragment(int group, QStringList fixedNames, AppContext& context,
                             OutputSelection& selection, QWidget* parent)
    : RouteView({.group = group,
                 .inputCount = inputCountOf(group, fixedNames),
                 .outputCount = kOutputCount,
                 .editableOutputNames = fixedNames.isEmpty()},
                context.get<Mix>(), context.get<Device>(), context.get<Scheduler>(), selection,
                parent),
      _fixedNames(std::move(fixedNames)) {
  build(nullptr);
}

void RouteFragment::addSourceRows(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  row->addStretch(1);
  for (int i = 0; i < inputCount(); ++i) {
    auto* card = new SourceCard(
        i,
        {.editableName = editableNames(),
         .livePolarity = true,
         .removable = false,
         .scheduler = &scheduler()},
        {.startDrag = [this](SourceCard* c, QPoint grasp) { runDrag(c, grasp, DragKind::kCard); },
         .openRouteMenu = [this](SourceCard* c) { openOutputMenu(c); },
         .onRenamed = [this,
                       i](const QString& name) { device().setInputName(i, name.toStdString()); },
         .onPolarity = [this, i](bool inverted) { mix().setPhase(group(), i, inverted); },
         .onRemove = nullptr},
        this);
    _sources.push_back(card);
    row->addWidget(card);
    row->addStretch(1);
  }
  layout->addLayout(row);
}

void RouteFragment::refreshSources() {
  const bool editable = routingEditable();
  for (SourceCard* card : _sources) {
    const int i = card->index();
    const BiText title = inputTitle(i);
    card->setAccessibleName({"Input " + title.en, "输入" + title.zh});
    card->tag()->setName({title.en + " polarity", title.zh + "相位"});
    // A card is active only when the device allows editing and Mix has its input enabled.
    card->display(routeName(i), editable && !mix().isInputDisabled(group(), i),
                  mix().phase(group(), i));
  }
}

QString RouteFragment::routeName(int input) const {
  if (editableNames()) {
    return QString::fromStdString(device().inputName(input));
  }
  // QStringList::value gives an empty string, not a failure, for an index outside the list.
  return _fixedNames.value(input);
}

BiText RouteFragment::inputTitle(int input) const {
  const QString name = routeName(input);
  return {name, name};
}

void RouteFragment::routeTo(int input, int output) {
  mix().setPercentage(group(), input, output, kRouteValue);
}

HighLevelRouteFragment::HighLevelRouteFragment(AppContext& context, OutputSelection& selection,
                                               QWidget* parent)
    : RouteFragment(0, {}, context, selection, parent) {
  setObjectName("HighLevelRouteFragment");
}

LowLevelRouteFragment::LowLevelRouteFragment(AppContext& context, OutputSelection& selection,
                                             QWidget* parent)
    : RouteFragment(1, {"AUX1L", "AUX1R", "AUX2L", "AUX2R"}, context, selection, parent) {
  setObjectName("LowLevelRouteFragment");
}

DigitRouteFragment::DigitRouteFragment(AppContext& context, OutputSelection& selection,
                                       QWidget* parent)
    : RouteFragment(2, {"L", "R"}, context, selection, parent) {
  setObjectName("DigitRouteFragment");
}

}  // namespace orlivo
