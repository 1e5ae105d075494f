#pragma once

#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/ui/input_output/input_output_page.h"
#include "app/ui/overlay_host.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
class DropColumn;
class RouteView;
class SourceCard;
}  // namespace orlivo

namespace orlivo::testkit {

// The input/output page as the home page shows it (1280 x 484, the window less its top bar and
// control strip), with the overlay for its dialogs. Frames the models send are recorded.
class InputOutputTest : public UiTest {
 protected:
  InputOutputTest();
  ~InputOutputTest() override;

  InputOutputPage& page() const { return *_page; }
  OverlayHost& overlay() const { return *_overlay; }
  QWidget& window() const { return *_window; }
  RouteView* view(int position) const { return page().view(position); }
  // Shows the routing view at `position` by pressing its header button.
  void chooseView(int position);

  void click(QWidget* widget);
  void click(QWidget* widget, QPoint point);
  void typeText(QWidget* widget, const QString& text);
  // Types `text` into a value box's field replacing what it shows, then presses Enter.
  void typeAndEnter(QWidget* field, const QString& text);

  // Grasps `card` with the mouse and moves it far enough to start a drag; while the drag runs,
  // `during` receives the dragged data (it sends the drag events of the targets). Returns false
  // when no drag started.
  bool dragCard(SourceCard* card, const std::function<void(const QMimeData&)>& during);
  // Drag events as Qt delivers them to a target; each returns whether the target accepted.
  static bool dragEnter(QWidget* target, const QMimeData& data);
  static bool dragMove(QWidget* target, const QMimeData& data);
  static void dragLeave(QWidget* target);
  static bool drop(QWidget* target, const QMimeData& data);
  // Drags `card` onto `target` and drops it there.
  bool dragAndDrop(SourceCard* card, QWidget* target);
  // The widget the window system hands a drag at the middle of `over`: the widget under that point
  // or its nearest parent that takes drops; none when no such parent exists.
  QWidget* dropTargetAt(QWidget* over) const;
  // Drags `card` and drops it on the middle of `over`, delivered as the window system does.
  bool dragAndDropOnto(SourceCard* card, QWidget* over);

  // Redraws every model after a change made directly in the store, as a dump does.
  static void refreshModels();

 private:
  std::unique_ptr<QWidget> _window;
  InputOutputPage* _page;
  OverlayHost* _overlay;
};

}  // namespace orlivo::testkit
