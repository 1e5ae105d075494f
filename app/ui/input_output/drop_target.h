#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace orlivo {

// A widget that takes dropped routing cards. Entering asks the will-accept test with the index the
// data carries (none for data of other programs, which every test refuses); a refused drag cannot
// be dropped here. Leaving and dropping are reported only for a drag that was accepted.
class DropTarget : public QWidget {
  Q_OBJECT

 public:
  struct DropHooks {
    std::function<bool(std::optional<int> index)> enter;
    std::function<void()> leave;
    std::function<void(int index)> drop;
  };

  DropTarget(DropHooks hooks, QWidget* parent);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  DropHooks _hooks;
  // The answer to the drag that entered last, until it leaves or drops.
  bool _accepting = false;
};

}  // namespace orlivo
