#pragma once

#include <QWidget>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

class WrittenState;

// The mark that the live tuning is not written: the processor plays edits that its memory would
// not bring back. It shows while `state` says the working copy differs from its stored mode,
// either as the words "not written" / "未写入" (beside the mode drop-down) or as a dot in the
// corner of the button it is placed on (WRITE). Hidden, it keeps its room, so the strip does not
// shift at the first edit.
class UnwrittenMark : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  enum class Face { kWords, kDot };

  static constexpr int kDotSize = 8;

  static BiText words() { return {"not written", "未写入"}; }

  UnwrittenMark(WrittenState& state, Face face, QWidget* parent);

  // A dot over the top right corner of `button`, following its size.
  static UnwrittenMark* onButton(WrittenState& state, QWidget* button);

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
  QString accessibleText() const override { return words().text(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void redraw();
  void placeOnParent();

  WrittenState& _state;
  Face _face;
};

}  // namespace orlivo
