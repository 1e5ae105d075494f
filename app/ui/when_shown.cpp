#include "app/ui/when_shown.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace orlivo {

namespace {

// The redraws a widget holds while it is hidden; a child of the widget, made by its first wrapper.
class HeldRedraws : public QObject {
 public:
  using Redraw = std::function<void()>;

  explicit HeldRedraws(QWidget* owner) : QObject(owner), _owner(owner) {
    owner->installEventFilter(this);
  }

  static HeldRedraws* of(QWidget* owner) {
    for (QObject* child : owner->children()) {
      if (auto* held = dynamic_cast<HeldRedraws*>(child)) {
        return held;
      }
    }
    return new HeldRedraws(owner);
  }

  int nextId() { return _nextId++; }

  void request(int id, const std::shared_ptr<const Redraw>& redraw) {
    if (_owner->isVisible() || !_owner->window()->isVisible()) {
      (*redraw)();
      return;
    }
    auto same = [id](const Held& held) { return held.id == id; };
    if (std::none_of(_held.begin(), _held.end(), same)) {
      _held.push_back({id, redraw});
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == _owner && event->type() == QEvent::Show && !_held.empty()) {
      // A redraw may ask again (a model it touches notifies): take the list first.
      std::vector<Held> held = std::exchange(_held, {});
      for (const Held& h : held) {
        if (std::shared_ptr<const Redraw> redraw = h.redraw.lock()) {
          (*redraw)();
        }
      }
    }
    return false;
  }

 private:
  // Held weakly: when every copy of its wrapper is gone (the model it watched went), the redraw
  // may read what is gone, so it is dropped.
  struct Held {
    int id;
    std::weak_ptr<const Redraw> redraw;
  };
  QWidget* _owner;
  std::vector<Held> _held;
  int _nextId = 0;
};

}  // namespace

std::function<void()> whenShown(QWidget* owner, std::function<void()> redraw) {
  HeldRedraws* held = HeldRedraws::of(owner);
  return [held = QPointer<HeldRedraws>(held), id = held->nextId(),
          redraw = std::make_shared<const HeldRedraws::Redraw>(std::move(redraw))] {
    if (held) {
      held->request(id, redraw);
    }
  };
}

}  // namespace orlivo
