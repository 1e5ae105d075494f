#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "app/platform/scheduler.h"
#include "app/ui/accessible_control.h"
#include "app/ui/prepared_text.h"

namespace orlivo {

// A name shown centred that can be edited in place (channel names). Read-only at first: accent
// background and border when selected; a single tap reports the negated selected flag. A double
// tap starts editing (focus, whole text selected, black background); Enter or leaving the field
// ends it and reports the text; a second double tap ends it without reporting. An edit whose
// UTF-8 encoding would exceed 10 bytes is refused. Every rebuild (setText) shows the given text.
class EditableLabel : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  static constexpr int kMaxUtf8Bytes = 10;

  // onSelected may be null (then a tap does nothing).
  // `scheduler` times the double tap.
  EditableLabel(Scheduler& scheduler, QString text, bool selected, int fontSize,
                std::function<void(const QString&)> onTextChanged,
                std::function<void(bool)> onSelected, QWidget* parent = nullptr);
  ~EditableLabel() override;

  // A rebuild from the caller's values.
  void setText(const QString& text);
  void setSelected(bool selected);

  bool isEditing() const { return _editing; }
  bool isSelected() const { return _selected; }
  // What is shown: the given text, or the edit in progress.
  QString text() const { return _editing ? _field->text() : _text; }
  QLineEdit* field() const { return _field; }

  // Wide enough for the whole text, however a layout squeezes it (a 10-byte name never is cut).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
  QString accessibleText() const override { return _text; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Utf8Limit;

  void toggleEditing();
  void startEditing();
  // Leaves editing; reports the text when `report` is set.
  void stopEditing(bool report);
  void cancelPendingTap();

  QString _text;
  PreparedText _prepared;
  bool _selected;
  bool _editing = false;
  std::function<void(const QString&)> _onTextChanged;
  std::function<void(bool)> _onSelected;
  QLineEdit* _field;
  Scheduler& _scheduler;
  TimerId _pendingTap = 0;
};

}  // namespace orlivo
