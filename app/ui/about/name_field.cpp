/*
 * Edits one name with a limit on its UTF-8 length. The field keeps no name of its own: it rereads
 * the stored one through a callback at construction, on losing focus and after a refused Enter,
 * and hands the typed text to another callback.
 */
#include "app/ui/about/name_field.h"

#include <QEvent>
#include <QValidator>

#include "app/ui/theme.h"

namespace orlivo {

namespace {

// Refuses any text whose UTF-8 form is longer than the processor's name field.
class Utf8LengthValidator : public QValidator {
 public:
  Utf8LengthValidator(int maxBytes, QObject* parent) : QValidator(parent), _maxBytes(maxBytes) {}

  State validate(QString& input, int& /*pos*/) const override {
    // Counts bytes, not characters: three Chinese characters of three bytes each make 9 and fit, a
    // fourth makes 12 and is refused. Invalid, unlike Intermediate, makes QLineEdit reject the
    // edit itself.
    return input.toUtf8().size() <= _maxBytes ? Acceptable : Invalid;
  }

 private:
  int _maxBytes;
};

}  // namespace

NameField::NameField(BiText accessibleName, std::function<std::string()> stored,
                     std::function<bool(const std::string&)> confirm, QWidget* parent)
    : QLineEdit(parent),
      _name(std::move(accessibleName)),
      _stored(std::move(stored)),
      _confirm(std::move(confirm)) {
  setValidator(new Utf8LengthValidator(kMaxBytes, this));
  setFont(theme::font(12));
  setStyleSheet(theme::fieldStyle(QStringLiteral("padding: 2px 4px;")));
  setAccessibleName(_name.text());
  // Qt emits returnPressed only while the validator accepts the text, so the callback gets at most
  // kMaxBytes bytes.
  connect(this, &QLineEdit::returnPressed, this, [this] {
    if (!_confirm(text().toUtf8().toStdString())) {
      showStored();
    }
  });
  showStored();
}

void NameField::showStored() { setText(QString::fromStdString(_stored())); }

void NameField::focusOutEvent(QFocusEvent* event) {
  showStored();
  QLineEdit::focusOutEvent(event);
}

void NameField::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    setAccessibleName(_name.text());
  }
  QLineEdit::changeEvent(event);
}

}  // namespace orlivo
