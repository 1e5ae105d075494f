#pragma once

#include <QWidget>
#include <functional>

#include "app/ui/bilingual.h"
#include "app/ui/input_output/card_painting.h"

namespace orlivo {

class PercentDigitBox;
class RemoveCross;

// The card of one route in a drop column (an input on an output): the input's name, the routed
// percentage in a percent box and a remove cross. Translucent white, or faint black when the
// output is disabled. The box is enabled exactly when routing is editable; the cross only when
// routing is editable and the output is not disabled.
class RouteCard : public QWidget {
  Q_OBJECT

 public:
  RouteCard(std::function<void(int)> onPercentage, std::function<void()> onRemove,
            QWidget* parent = nullptr);

  // A rebuild from the models. `what` names the route for assistive technology ("1L on 3R").
  void display(const QString& name, int percentage, bool editable, bool outputDisabled,
               const BiText& what);

  QString name() const { return _name; }
  PercentDigitBox* box() const { return _box; }
  RemoveCross* cross() const { return _cross; }
  bool outputDisabled() const { return _outputDisabled; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The percent box sized to the card: small minus and plus buttons around a narrow field.
  void makeCompact();

  QString _name;
  card::FittedText _nameText;
  bool _outputDisabled = false;
  PercentDigitBox* _box;
  RemoveCross* _cross;
};

}  // namespace orlivo
