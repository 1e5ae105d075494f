#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

#include "app/ui/bilingual.h"

namespace orlivo {

// A centred single-line field for a numeric password: digits only (at most `maxDigits`), shown
// as "•", with a bilingual hint that is also its accessible name. The hint shows whenever the
// field is empty, also while it has the focus (the dialogs focus it at once; Qt would hide the
// placeholder of a focused centred field, so the hint would never be seen).
class PasswordField : public QLineEdit {
  Q_OBJECT

 public:
  PasswordField(BiText hint, int maxDigits, QWidget* parent = nullptr);

  // The hint in the active language.
  QString hintText() const { return _hint.text(); }
  // The digits as a decimal number (leading zeros do not count); none when the field is empty.
  std::optional<std::uint32_t> number() const;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void showHint();

  BiText _hint;
};

}  // namespace orlivo
