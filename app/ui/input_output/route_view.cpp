/*
 * Lays out the output columns, divider and card rows of a routing view and keeps them in step with
 * the models. Edits go to Mix or Device, whose notifications run refresh to reread names,
 * percentages and disabled outputs; a selection change redraws the output cards alone. Drag state
 * lives in the view: runDrag sets it around the drag, the column hooks toggle hovering, and
 * refreshFrames turns both into column frames. build has to make the widgets before a refresh has
 * something to update.
 */
#include "app/ui/input_output/route_view.h"

#include <QDrag>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>

#include "app/device/device.h"
#include "app/model/mix.h"
#include "app/ui/controls/arrow_check_button.h"
#include "app/ui/input_output/label_tag.h"
#include "app/ui/input_output/output_card.h"
#include "app/ui/input_output/output_selection.h"
#include "app/ui/input_output/route_card.h"
#include "app/ui/input_output/route_mime.h"
#include "app/ui/input_output/source_card.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"
#include "app/ui/when_shown.h"

namespace orlivo {

namespace {

constexpr int kArrowLeastHeight = 12;
constexpr int kViewMargin = 6;

}  // namespace

QWidget* RouteView::makeDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  // A plain child widget leaves its background unpainted, so without this the Window colour set
  // below would not show.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, theme::kDivider);
  line->setPalette(palette);
  return line;
}

RouteView::RouteView(Shape shape, Mix& mix, Device& device, Scheduler& scheduler,
                     OutputSelection& selection, QWidget* parent)
    : QWidget(parent),
      _shape(shape),
      _mix(mix),
      _device(device),
      _scheduler(scheduler),
      _selection(selection),
      _runDrag([](QDrag* drag) { drag->exec(Qt::CopyAction); }) {}

void RouteView::build(QWidget* labelMiddle) {
  auto* outputs = new QHBoxLayout();
  outputs->setContentsMargins(0, 0, 0, 0);
  outputs->setSpacing(0);
  outputs->addWidget(makeLabelColumn(labelMiddle));
  for (int o = 0; o < _shape.outputCount; ++o) {
    outputs->addWidget(makeOutputColumn(o), 1);
  }
  auto* layout = new QVBoxLayout(this);
  // No side margins: sixteen columns of at least 76 points and the label column just fit into
  // the narrowest window.
  layout->setContentsMargins(0, kViewMargin, 0, kViewMargin);
  layout->setSpacing(kViewMargin);
  layout->addLayout(outputs, 1);
  layout->addWidget(makeDivider(this));
  addSourceRows(layout);
  // Made and first called after the columns and source rows exist, because refresh walks them.
  // Both models share it, since refresh rereads everything whichever of them changed.
  const std::function<void()> redraw = whenShown(this, [this] { refresh(); });
  watch(_mix, this, redraw);
  watch(_device, this, redraw);
  redraw();
  watch(_selection, this, [this] { refreshOutputs(); });
}

QWidget* RouteView::makeLabelColumn(QWidget* labelMiddle) {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new LabelTag({"OUTPUT", "输出"}, column), 0, Qt::AlignHCenter);
  layout->addStretch(1);
  if (labelMiddle != nullptr) {
    labelMiddle->setParent(column);
    layout->addWidget(labelMiddle, 0, Qt::AlignHCenter);
    layout->addStretch(1);
  }
  layout->addWidget(new LabelTag({"INPUT", "输入"}, column), 0, Qt::AlignHCenter);
  return column;
}

QWidget* RouteView::makeOutputColumn(int output) {
  const DropTarget::DropHooks hooks{.enter =
                                        [this, output](std::optional<int> index) {
                                          // Refuses data without an index, and an index beyond
                                          // this group, which a card from a larger view could
                                          // carry: with 2 inputs, 0 and 1 pass and 2 is refused.
                                          // Testing this first means columnTakesDrag is not asked
                                          // about an input past the end.
                                          if (!index || *index >= _shape.inputCount ||
                                              _mix.isOutputDisabled(output) ||
                                              !columnTakesDrag(*index)) {
                                            return false;
                                          }
                                          setHovering(true);
                                          return true;
                                        },
                                    .leave = [this] { setHovering(false); },
                                    .drop =
                                        [this, output](int index) {
                                          routeTo(index, output);
                                          setHovering(false);
                                        }};
  // The whole column takes a drop, not only the list of its cards: the window system delivers a
  // drag to the widget under the pointer or its nearest parent that takes drops, and above the
  // list that is the column, under its output card and arrow.
  auto* column = new DropTarget(hooks, this);
  auto* card = new OutputCard(
      _scheduler, output, _shape.editableOutputNames, [this, output] { _selection.select(output); },
      [this, output](const QString& name) { _device.setOutputName(output, name.toStdString()); },
      column);
  auto* arrow = new ArrowCheckButton(false, [](bool) {}, column,
                                     {"Route to output " + QString::number(output + 1),
                                      "路由到输出" + QString::number(output + 1)});
  arrow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  arrow->setMinimumHeight(kArrowLeastHeight);
  auto* drop = new DropColumn(
      output, _shape.inputCount, hooks,
      [this, output](int input, QWidget* parent) { return makeRouteCard(output, input, parent); },
      column);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(theme::kCardGap);
  layout->addWidget(card, 0, Qt::AlignHCenter);
  layout->addWidget(arrow, 1);
  layout->addWidget(drop);
  _outputCards.push_back(card);
  _arrows.push_back(arrow);
  _columns.push_back(drop);
  return column;
}

// Removing a card means writing 0 percent: nothing is deleted here, and the next refreshRoutes
// counts the pair as not routed.
RouteCard* RouteView::makeRouteCard(int output, int input, QWidget* parent) {
  const int group = _shape.group;
  return new RouteCard(
      [this, group, input, output](int value) { _mix.setPercentage(group, input, output, value); },
      [this, group, input, output] { _mix.setPercentage(group, input, output, 0); }, parent);
}

std::vector<RouteCard*> RouteView::routeCards(int output) const {
  return _columns.at(output)->shownCards();
}

RouteCard* RouteView::routeCard(int output, int input) const {
  RouteCard* card = _columns.at(output)->existingCard(input);
  // A column can hold a card that it currently hides. isVisibleTo asks about the state relative to
  // the column, so the answer holds even while the whole view is hidden.
  return card != nullptr && card->isVisibleTo(_columns.at(output)) ? card : nullptr;
}

bool RouteView::routingEditable() const { return _device.routingEditable(); }

void RouteView::refresh() {
  refreshOutputs();
  refreshRoutes();
  refreshFrames();
  refreshSources();
}

void RouteView::refreshOutputs() {
  for (OutputCard* card : _outputCards) {
    const int o = card->output();
    card->display(QString::fromStdString(_device.outputName(o)), _selection.selected() == o);
  }
}

void RouteView::refreshRoutes() {
  const bool editable = routingEditable();
  // One vector serves all columns; the inner loop overwrites every entry before showRouted reads
  // it, so nothing carries over from the previous column.
  std::vector<bool> routed(static_cast<std::size_t>(_shape.inputCount));
  for (DropColumn* column : _columns) {
    const int o = column->output();
    const bool disabled = _mix.isOutputDisabled(o);
    for (int i = 0; i < _shape.inputCount; ++i) {
      const int percentage = _mix.percentage(_shape.group, i, o);
      routed[i] = percentage > 0;
      // A share above 0 counts as routed: 1 shows a card, 0 does not. Only routed pairs ask the
      // column for a card to fill in.
      if (routed[i]) {
        const BiText title = inputTitle(i);
        const QString out = QString::number(o + 1);
        column->card(i)->display(routeName(i), percentage, editable, disabled,
                                 {title.en + " on output " + out, title.zh + "到输出" + out});
      }
    }
    column->showRouted(routed);
  }
}

void RouteView::refreshFrames() {
  for (DropColumn* column : _columns) {
    DropColumn::Frame frame = DropColumn::Frame::kNone;
    // _hovering belongs to the view, not to one column, so entering one column gives every enabled
    // column the hover frame. Disabled outputs get no frame, matching the refusal in the enter
    // hook, and a kInput drag sets the other flag and so frames nothing by itself.
    if (_dragging && !_mix.isOutputDisabled(column->output())) {
      frame = _hovering ? DropColumn::Frame::kHover : DropColumn::Frame::kIdle;
    }
    column->setFrame(frame);
  }
}

void RouteView::setHovering(bool hovering) {
  if (hovering != _hovering) {
    _hovering = hovering;
    refreshFrames();
  }
}

bool RouteView::draggingKind(DragKind kind) const {
  return kind == DragKind::kCard ? _dragging : _draggingInput;
}

// The card is the drag's parent, and the drag takes over its mime data. The flag is raised before
// _runDrag, which returns when the drag has ended, and lowered after it; both changes are followed
// by refreshFrames and dragStateChanged.
void RouteView::runDrag(SourceCard* card, QPoint grasp, DragKind kind) {
  auto* drag = new QDrag(card);
  drag->setMimeData(RouteMime::make(card->index()));
  drag->setPixmap(card->grab());
  drag->setHotSpot(grasp);
  bool& flag = kind == DragKind::kCard ? _dragging : _draggingInput;
  flag = true;
  refreshFrames();
  dragStateChanged();
  // Events are handled while the drag runs, so the card, the drag or this view can be destroyed
  // meanwhile. flag refers to a member, so nothing of the view may be touched once alive is null;
  // ownDrag keeps deleteLater from reaching a drag that is already gone.
  QPointer<RouteView> alive(this);
  QPointer<QDrag> ownDrag(drag);
  _runDrag(drag);
  if (!ownDrag.isNull()) {
    ownDrag->deleteLater();
  }
  if (alive.isNull()) {
    return;
  }
  flag = false;
  // Cleared here too, so the next drag starts from the idle frame even if no leave hook ran.
  _hovering = false;
  refreshFrames();
  dragStateChanged();
}

void RouteView::popUpMenu(SourceCard* card, const BiText& title,
                          const std::vector<std::pair<QString, bool>>& choices,
                          const std::function<void(int)>& chosen) {
  // The old menu deletes itself on close, so _menu can be pointed at a new one right away.
  if (_menu != nullptr) {
    _menu->close();
  }
  _menu = new QMenu(card);
  _menu->setObjectName("RouteMenu");
  _menu->setAttribute(Qt::WA_DeleteOnClose);
  theme::styleMenu(_menu);
  _menu->setTitle(title.text());
  _menu->setAccessibleName(title.text());
  _menu->setToolTipsVisible(true);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    QAction* action = _menu->addAction(choices[i].first);
    action->setEnabled(choices[i].second);
    const int choice = static_cast<int>(i);
    // popup returns before a choice is made, so chosen, a reference here, must be captured by
    // copy. Naming this as the context ends the connection with the view.
    connect(action, &QAction::triggered, this, [chosen, choice] { chosen(choice); });
  }
  // The keyboard starts on the first choice that can be taken.
  for (QAction* action : _menu->actions()) {
    if (action->isEnabled()) {
      _menu->setActiveAction(action);
      break;
    }
  }
  _menu->popup(card->mapToGlobal(QPoint(0, card->height())));
}

void RouteView::openOutputMenu(SourceCard* card) {
  std::vector<std::pair<QString, bool>> choices;
  choices.reserve(static_cast<std::size_t>(_shape.outputCount));
  for (int o = 0; o < _shape.outputCount; ++o) {
    // Disabled outputs are listed too, just not selectable, which keeps a choice's position equal
    // to its output: position 3 reads "Output 4" and routes to output index 3.
    choices.emplace_back(tr2("Output ", "输出") + QString::number(o + 1) + "  " +
                             QString::fromStdString(_device.outputName(o)),
                         !_mix.isOutputDisabled(o));
  }
  const int input = card->index();
  popUpMenu(card, {"Route to output…", "路由到输出…"}, choices,
            [this, input](int output) { routeTo(input, output); });
}

}  // namespace orlivo
