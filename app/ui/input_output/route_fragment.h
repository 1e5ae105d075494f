#pragma once

#include <QStringList>

#include "app/ui/input_output/route_view.h"

namespace orlivo {

class AppContext;

// The three route views: the inputs of one route group as source cards under the 16 outputs.
// Dragging a card onto an output's column routes the input there at 100 %; the polarity tag flips
// the input's polarity. They differ only in the group, the number of inputs and their names.
class RouteFragment : public RouteView {
  Q_OBJECT

 public:
  SourceCard* sourceCard(int input) const { return _sources.at(input); }

 protected:
  // `fixedNames` are the inputs' names; empty means the device's names, editable.
  RouteFragment(int group, QStringList fixedNames, AppContext& context, OutputSelection& selection,
                QWidget* parent);

  void addSourceRows(QVBoxLayout* layout) override;
  void refreshSources() override;
  QString routeName(int input) const override;
  bool columnTakesDrag(int /*index*/) const override { return true; }
  void routeTo(int input, int output) override;
  BiText inputTitle(int input) const override;

 private:
  bool editableNames() const { return _fixedNames.isEmpty(); }

  QStringList _fixedNames;
  std::vector<SourceCard*> _sources;
};

// HIGH ROUTE: the 16 high-level inputs, named by the device and renamed by a double click.
class HighLevelRouteFragment : public RouteFragment {
  Q_OBJECT

 public:
  HighLevelRouteFragment(AppContext& context, OutputSelection& selection,
                         QWidget* parent = nullptr);
};

// LOW ROUTE: the 4 low-level inputs "AUX1L" … "AUX2R".
class LowLevelRouteFragment : public RouteFragment {
  Q_OBJECT

 public:
  LowLevelRouteFragment(AppContext& context, OutputSelection& selection, QWidget* parent = nullptr);
};

// DIGIT ROUTE: the 2 digital inputs "L" and "R".
class DigitRouteFragment : public RouteFragment {
  Q_OBJECT

 public:
  DigitRouteFragment(AppContext& context, OutputSelection& selection, QWidget* parent = nullptr);
};

}  // namespace orlivo
