#pragma once

#include <QWidget>
#include <functional>

#include "app/presets/backup_store.h"
#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

// One line of the backups list: the action the backup was made before, in the active language, and
// on the right the local date and time it was made at. It takes the keyboard focus (shown in the
// accent colour); a click, Enter or Space chooses it, Up and Down move to the neighbouring rows.
class BackupRow : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  static constexpr int kHeight = 40;

  BackupRow(BackupEntry entry, std::function<void()> onChoose, QWidget* parent = nullptr);

  // "Before IMPORT", "Before factory reset", "Before WRITE to MODE 3" and their Chinese forms.
  static BiText actionText(const BackupReason& reason);
  // "2024-03-05 07:08:09", the same in both languages.
  static QString timeText(const LocalDateTime& time);

  const BackupEntry& entry() const { return _entry; }
  QString shownAction() const { return actionText(_entry.reason).text(); }
  QString shownTime() const { return timeText(_entry.time); }

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  // The action and the time, so each row has a name of its own.
  QString accessibleText() const override;
  void accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Gives the focus to the row `step` places below (negative: above), if there is one.
  void focusNeighbour(int step);

  BackupEntry _entry;
  std::function<void()> _onChoose;
  bool _hovered = false;
};

}  // namespace orlivo
