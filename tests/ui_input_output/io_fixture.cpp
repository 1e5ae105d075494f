/*
 * Puts the page and its dialog overlay into a shown, active window and turns test steps into Qt
 * events on it. Clicks and typed text go to the widget the caller names, and the event queue is
 * then drained so that a test sees the settled state. A drag has two halves: dragCard() makes the
 * mouse gesture and replaces the drag's own loop with a callback, and from that callback the
 * target's enter, move and drop events are sent by hand. dragAndDropOnto() first looks up which
 * widget would receive the drop and then takes the same path.
 */
#include "tests/ui_input_output/io_fixture.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QTest>
#include <QVBoxLayout>

#include "app/device/device.h"
#include "app/platform/scheduler.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/input_output/route_view.h"
#include "app/ui/input_output/source_card.h"
#include "app/ui/locale_setting.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"
#include "tests/support/the.h"

namespace orlivo::testkit {

namespace {

constexpr int kPageHeight = 600 - theme::kTopBarHeight - theme::kStripHeight;

QPoint middleOf(QWidget* widget) { return widget->rect().center(); }

}  // namespace

InputOutputTest::InputOutputTest() : _window(std::make_unique<QWidget>()) {
  _window->resize(1280, kPageHeight);
  QPalette palette = _window->palette();
  palette.setColor(QPalette::Window, theme::kPage);
  _window->setPalette(palette);
  _window->setAutoFillBackground(true);
  // The window owns the page as its Qt child, so _page is a plain pointer that is valid only as
  // long as _window.
  _page = new InputOutputPage(context, _window.get());
  auto* layout = new QVBoxLayout(_window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_page);
  _overlay = new OverlayHost(_window.get(), context.get<Scheduler>());
  // As the root application does: widgets that keep a text hear of a language switch.
  watch(the<LocaleSetting>(), _window.get(), [this] {
    for (QWidget* widget : _window->findChildren<QWidget*>()) {
      QEvent change(QEvent::LanguageChange);
      // Sent and not posted, so every widget has handled the new language before the next one is
      // visited.
      QCoreApplication::sendEvent(widget, &change);
      widget->update();
    }
  });
  showAndWait(_window.get());
  // Keyboard focus needs an active window; without this the hasFocus() checks of the tests could
  // not hold.
  QApplication::setActiveWindow(_window.get());
}

// The window goes first, while the base fixture and its context still exist. Objects handed to
// deleteLater() would otherwise wait for an event loop, so their deletion is forced here and
// nothing reaches into the next test.
InputOutputTest::~InputOutputTest() {
  _window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void InputOutputTest::chooseView(int position) { click(page().viewButton(position)); }

void InputOutputTest::click(QWidget* widget) { click(widget, middleOf(widget)); }

void InputOutputTest::click(QWidget* widget, QPoint point) {
  // A failed assertion leaves this function only; the calling test goes on after it.
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
  QCoreApplication::processEvents();
}

void InputOutputTest::typeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    // Qt's key codes for ASCII letters are those of the capitals, so 'a' is sent as 0x41, Key_A,
    // and '-' as 0x2D, Key_Minus. Other characters have no such match and travel in the event's
    // text alone.
    Qt::Key key =
        c.unicode() < 0x80 ? static_cast<Qt::Key>(c.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
  }
  QCoreApplication::processEvents();
}

void InputOutputTest::typeAndEnter(QWidget* field, const QString& text) {
  // Nothing here clears the field, so replacing the old text depends on this step coming before
  // the typing.
  focus(field);
  typeText(field, text);
  QTest::keyClick(field, Qt::Key_Return);
  QCoreApplication::processEvents();
}

bool InputOutputTest::dragCard(SourceCard* card,
                               const std::function<void(const QMimeData&)>& during) {
  auto* view = qobject_cast<RouteView*>(card->parentWidget());
  // Climbs from the card to the nearest enclosing RouteView, which owns the drag runner. The card
  // must lie inside such a view.
  for (QWidget* w = card->parentWidget(); view == nullptr && w != nullptr; w = w->parentWidget()) {
    view = qobject_cast<RouteView*>(w);
  }
  bool started = false;
  // The runner stands in for the drag's blocking loop. The dragged data is passed on by reference
  // and is meant for use inside `during` only.
  view->setDragRunner([&](QDrag* drag) {
    started = true;
    during(*drag->mimeData());
  });
  const QPoint grasp(10, 10);
  QTest::mousePress(card, Qt::LeftButton, Qt::NoModifier, grasp);
  // Five pixels beyond the drag distance: with Qt's usual 10 the mouse goes from x = 10 to x = 25,
  // enough to count as a drag and not a click.
  QTest::mouseMove(card, grasp + QPoint(QApplication::startDragDistance() + 5, 0));
  QTest::mouseRelease(card, Qt::LeftButton, Qt::NoModifier,
                      grasp + QPoint(QApplication::startDragDistance() + 5, 0));
  QCoreApplication::processEvents();
  // The runner refers to local variables of this call, so it must be removed before returning.
  view->setDragRunner(nullptr);
  return started;
}

bool InputOutputTest::dragEnter(QWidget* target, const QMimeData& data) {
  QDragEnterEvent event(middleOf(target), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Starts out refused, so a true result means that a widget accepted the event.
  event.ignore();
  QApplication::sendEvent(target, &event);
  return event.isAccepted();
}

bool InputOutputTest::dragMove(QWidget* target, const QMimeData& data) {
  QDragMoveEvent event(middleOf(target), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
  return event.isAccepted();
}

void InputOutputTest::dragLeave(QWidget* target) {
  QDragLeaveEvent event;
  QApplication::sendEvent(target, &event);
}

bool InputOutputTest::drop(QWidget* target, const QMimeData& data) {
  QDropEvent event(QPointF(middleOf(target)), Qt::CopyAction, &data, Qt::LeftButton,
                   Qt::NoModifier);
  event.ignore();
  QApplication::sendEvent(target, &event);
  return event.isAccepted();
}

bool InputOutputTest::dragAndDrop(SourceCard* card, QWidget* target) {
  bool dropped = false;
  const bool started = dragCard(card, [&](const QMimeData& data) {
    // A target that refuses the enter or the move never gets the drop, as in a real drag.
    if (dragEnter(target, data) && dragMove(target, data)) {
      dropped = drop(target, data);
    }
  });
  return started && dropped;
}

QWidget* InputOutputTest::dropTargetAt(QWidget* over) const {
  const QPoint point = window().mapFromGlobal(over->mapToGlobal(middleOf(over)));
  // childAt() finds the innermost visible child at that point, so a widget lying on top of `over`
  // is found in its place.
  QWidget* target = window().childAt(point);
  while (target != nullptr && !target->acceptDrops()) {
    target = target->parentWidget();
  }
  return target;
}

bool InputOutputTest::dragAndDropOnto(SourceCard* card, QWidget* over) {
  QWidget* target = dropTargetAt(over);
  return target != nullptr && dragAndDrop(card, target);
}

void InputOutputTest::refreshModels() { the<Device>().refresh(); }

}  // namespace orlivo::testkit
