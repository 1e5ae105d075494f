#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/ui/home/preset_flows.h"

namespace orlivo {

class AppContext;
class Device;
class Effect;
class ThreeWayQuestion;
class WrittenState;

// The questions asked before an action would lose a live tuning that is not written (the working
// copy differs from its stored mode, WrittenState). Nothing is asked while it is written, and the
// action goes ahead at once. Dialogs appear on the overlay of `anchor`'s window; without one the
// action goes ahead as before.
class UnwrittenQuestions : public QObject {
  Q_OBJECT

 public:
  // What the user is about to do that ends the live tuning.
  enum class Leaving { kClosing, kDisconnecting };

  UnwrittenQuestions(AppContext& context, PresetFlows& flows, QWidget* anchor,
                     QObject* parent = nullptr);

  // Closing the window or DISCONNECT. With a processor connected: "WRITE TO MODE n" (the active
  // mode; then `proceed` once the write is under way), "DISCARD" (`proceed`) or "CANCEL"
  // (nothing). Without one: "SAVE…" (what plays to a file; `proceed` once saved), DISCARD or
  // CANCEL. Enter takes the first answer, Esc cancels.
  void beforeLeaving(Leaving leaving, const std::function<void()>& proceed);
  // IMPORT and a factory reset, which replace all six modes: says that the live tuning will be kept
  // only in the backup; OK calls `proceed`, CANCEL does nothing.
  void beforeReplacingModes(const std::function<void()>& proceed);

  // Asks beforeLeaving(kClosing) on every request to close `window` (its own close control, the
  // window system's), and lets the close through once answered.
  void guardClosing(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool canWrite() const;
  void askWhileConnected(Leaving leaving, const std::function<void()>& proceed);
  void askWhileOffline(const std::function<void()>& proceed);
  // Keeps the live tuning (a write, a save) and says whether it did.
  using Keep = std::function<void(const PresetFlows::Done& done)>;
  // Opens `question`: its first answer keeps the tuning and then goes on, its second goes on.
  void openLeaveQuestion(ThreeWayQuestion* question, const Keep& keep,
                         const std::function<void()>& proceed);

  Device& _device;
  Effect& _effect;
  WrittenState& _written;
  PresetFlows& _flows;
  QWidget* _anchor;
  QPointer<QWidget> _window;
  // Set once the user has answered a close: the next close request goes through.
  bool _closeAnswered = false;
};

}  // namespace orlivo
