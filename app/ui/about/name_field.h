#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

#include "app/ui/bilingual.h"

namespace orlivo {

// A channel's custom-name field: at most 10 bytes of UTF-8 (a longer edit is refused), Enter
// reports the text, and leaving the field shows the stored name again, so an edit not confirmed
// with Enter is dropped. A name the model refuses is replaced by the stored one at once.
class NameField : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kMaxBytes = 10;

  // `stored` reads the stored custom name; `confirm` receives the text on Enter (UTF-8) and
  // answers whether it was taken.
  NameField(BiText accessibleName, std::function<std::string()> stored,
            std::function<bool(const std::string&)> confirm, QWidget* parent = nullptr);

  // Shows the stored name.
  void showStored();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  BiText _name;
  std::function<std::string()> _stored;
  std::function<bool(const std::string&)> _confirm;
};

}  // namespace orlivo
