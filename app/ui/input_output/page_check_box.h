#pragma once

#include <QCheckBox>
#include <functional>

#include "app/ui/bilingual.h"

namespace orlivo {

// A check box of the input/output page's bottom bar. Like every control here it shows the flag it
// is given: a click reports the opposite flag and changes nothing until the page sets the new one.
class PageCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  PageCheckBox(BiText text, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

 protected:
  void nextCheckState() override {}
  void changeEvent(QEvent* event) override;

 private:
  BiText _text;
};

}  // namespace orlivo
