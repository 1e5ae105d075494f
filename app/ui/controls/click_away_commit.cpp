#include "app/ui/controls/click_away_commit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace orlivo {

namespace {
// On the fields that commit on a press outside them: the widget a press must miss. It is the
// field or one of its ancestors, so it lives at least as long as the field.
constexpr const char* kClickAwayScope = "orlivoClickAwayScope";
}  // namespace

void ClickAwayCommit::enable(QWidget* field, QWidget* scope) {
  field->setProperty(kClickAwayScope,
                     QVariant::fromValue(static_cast<QObject*>(scope != nullptr ? scope : field)));
  static ClickAwayCommit* filter = nullptr;
  if (filter == nullptr) {
    filter = new ClickAwayCommit(qApp);
    qApp->installEventFilter(filter);
  }
}

bool ClickAwayCommit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) {
    return false;
  }
  QWidget* field = QApplication::focusWidget();
  if (field == nullptr) {
    return false;
  }
  auto* scope = qobject_cast<QWidget*>(field->property(kClickAwayScope).value<QObject*>());
  auto* target = static_cast<QWidget*>(watched);
  if (scope == nullptr || target == scope || scope->isAncestorOf(target)) {
    return false;
  }
  // Losing the focus is the field's commit; the press then goes on to its target.
  field->clearFocus();
  return false;
}

}  // namespace orlivo
