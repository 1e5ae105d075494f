#pragma once

#include <vector>

#include "app/presets/backup_store.h"
#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class BackupRow;
class TextLabel;

// "Backups": the automatic backups, newest first, each row naming the action it was made before
// and when. Choosing a row closes the dialog with that row's index (see entry); a click outside or
// Esc closes it without a result. The keyboard starts on the newest row.
class BackupsDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 380;

  explicit BackupsDialog(std::vector<BackupEntry> entries, QWidget* parent = nullptr);

  int rowCount() const { return static_cast<int>(_rows.size()); }
  BackupRow* row(int index) const;
  // The backup a result of this dialog stands for.
  const BackupEntry& entry(int index) const { return _entries.at(index); }
  // The line under the title: what the list holds, or that it is empty.
  TextLabel* hintLabel() const { return _hint; }

 private:
  std::vector<BackupEntry> _entries;
  std::vector<BackupRow*> _rows;
  TextLabel* _hint;
};

}  // namespace orlivo
