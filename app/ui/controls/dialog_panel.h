#pragma once

#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

#include "app/platform/subscription.h"
#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

class QScrollArea;

namespace orlivo {

class BroadcastReceiver;

class DialogWork;
class OverlayHost;
class ProgressBar;
class TextLabel;

// The face shared by every dialog of the connection flow and the settings page: a rounded panel
// in the page colour with its title on top and the dialog's own content below. The title wraps
// within the panel's width; the panel keeps its documented size unless its content needs more
// height in the active language, and then grows downwards. It also keeps the topics a dialog
// listens to while it is open and drops them when it closes; the dialog's own work (DialogWork,
// DialogTimer members) stops right after them.
class DialogPanel : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  // width x height in logical pixels (the least height); `title` is drawn in the active language.
  DialogPanel(int width, int height, BiText title, QWidget* parent = nullptr);
  ~DialogPanel() override;

  // Shows the panel on `overlay` (which takes ownership). When it closes, the panel stops
  // listening first, then `onResult` hears the result (invalid when dismissed by a click outside).
  void openOn(OverlayHost& overlay, bool dismissible,
              std::function<void(const QVariant&)> onResult = nullptr);
  // Assistive technology sees a dialog named by its title.
  QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }
  QString accessibleText() const override;

  // True once the panel's dialog has closed (or it stopped listening without being shown).
  bool isClosed() const { return _finished; }

  // True for a result that is the boolean true.
  static bool isTrue(const QVariant& result) { return result.isValid() && result.toBool(); }

  TextLabel* titleLabel() const { return _title; }
  // Where the dialog puts its content, under the title.
  QVBoxLayout* body() const { return _body; }
  // Adds `content` (a list of rows) in a frameless area that scrolls vertically when the rows
  // outgrow the dialog, taking the body's spare height.
  QScrollArea* addScrollList(QWidget* content);
  // Ends the content with the dialog's buttons in a row at the bottom right, in the given order.
  void addButtonRow(std::initializer_list<QWidget*> buttons);
  // Adds a horizontal progress bar (0..1 shown in thousandths) named after the title.
  ProgressBar* addProgressBar();
  // Shows `fraction` (0..1) on a bar made by addProgressBar.
  static void showProgress(ProgressBar* bar, double fraction);

 protected:
  // Subscribes `handler` to `topic` of `bus` until the panel closes.
  void listenTo(BroadcastReceiver& bus, const char* topic, std::function<void(int)> handler);
  // Closes the panel's dialog with `result`; a panel shown nowhere just stops listening.
  void closeWith(const QVariant& result);

  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class DialogWork;

  // Stops listening, once: drops the topics, then ends the work in the order it was made.
  void finish();
  // Makes the panel as tall as its content needs in the active language, never less than the
  // documented height, and keeps it centred where it is shown.
  void fitHeight();

  std::vector<Subscription> _subscriptions;
  // The dialog's work members, which leave this list when they go.
  std::vector<DialogWork*> _work;
  bool _finished = false;
  int _leastHeight;
  TextLabel* _title;
  ProgressBar* _bar = nullptr;
  QVBoxLayout* _body;
};

}  // namespace orlivo
